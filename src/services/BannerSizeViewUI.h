// Keeps a canvas layout clear of the banner: a rectangle as high as the banner, and events for
// when the banner shows or hides.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/FrameRoutine.h"
#include "platform/widgets/RectTransform.h"
#include "services/IAdsManager.h"

namespace Packs::AdsManager {

class BannerSizeViewUI : public Platform::Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override;

    // Gives bannerRect the banner's height when its rounded value changed.
    void UpdateView();
    float GetBannerHeightInCanvas() const;
    // Screen pixels to units of the canvas holding this component; 0 outside a canvas.
    float PixelHeightToRectHeight(float pixels) const;
    float GetBannerHeight() const { return adsManager ? adsManager->GetBannerHeightInPixels() : 0; }
    int CurrentHeight() const { return _currentHeight; }

    IAdsManager* adsManager = nullptr;
    Platform::RectTransform* bannerRect = nullptr;
    Platform::BoundEvent<> onAdShowing;
    Platform::BoundEvent<> onAdHiding;

private:
    void OnShowingChanged(bool showing);
    Platform::FrameRoutine IeFirstHeight();
    int RoundedHeight() const;

    int _currentHeight = 0;               // the last height applied, rounded
    Platform::ScopedConnection _showing;  // OnBannerShowingChanged while enabled
};

}  // namespace Packs::AdsManager

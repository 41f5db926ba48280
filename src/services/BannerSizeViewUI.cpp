// Following the banner's height on a canvas.
#include "services/BannerSizeViewUI.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/device/Screen.h"
#include "platform/widgets/Canvas.h"

namespace Packs::AdsManager {

// Keeps a rectangle as high as the ad banner, in units of the root canvas. A change of the
// banner's visibility, a change of the layout's dimensions and the first-height routine all lead
// to UpdateView, which resizes only when the rounded height differs from _currentHeight. Enabling
// also reports the banner's present state, so listeners need not wait for the next change.
void BannerSizeViewUI::OnEnable() {
    if (adsManager) {
        _showing = Platform::Connect(adsManager->OnBannerShowingChanged(), [this](bool showing) { OnShowingChanged(showing); });
        OnShowingChanged(adsManager->BannerShowing());
    }
    StartRoutine(IeFirstHeight());
    UpdateView();
}

void BannerSizeViewUI::OnDisable() { _showing.Reset(); }

void BannerSizeViewUI::OnRectTransformDimensionsChange() { UpdateView(); }

void BannerSizeViewUI::OnShowingChanged(bool showing) {
    Platform::Log::Info(std::string("Banner Showing Changed: ") + (showing ? "True" : "False"), this);
    // Resized before the events, so their listeners find the new height applied.
    UpdateView();
    if (showing) onAdShowing.Invoke();
    else onAdHiding.Invoke();
}

float BannerSizeViewUI::PixelHeightToRectHeight(float pixels) const {
    const Platform::Canvas* canvas = Platform::Canvas::FindRootCanvas(Owner());
    const int screenHeight = Platform::Screen::Height();
    if (!canvas || screenHeight <= 0) return 0;
    const auto* rect = canvas->Owner().GetComponent<Platform::RectTransform>();
    const float canvasHeight = rect ? rect->GetRect().height : Platform::RectTransform::CanvasSize().y;
    // For example, 150 pixels on a screen 2400 high, with a canvas 1920 high, give 120 units.
    return pixels / static_cast<float>(screenHeight) * canvasHeight;
}

float BannerSizeViewUI::GetBannerHeightInCanvas() const { return PixelHeightToRectHeight(GetBannerHeight()); }

int BannerSizeViewUI::RoundedHeight() const {
    return static_cast<int>(std::nearbyint(GetBannerHeightInCanvas()));  // halves to the even neighbour
}

void BannerSizeViewUI::UpdateView() {
    const float height = GetBannerHeightInCanvas();
    const int rounded = static_cast<int>(std::nearbyint(height));
    // Rounded values are compared but the exact one is applied: going from 119.8 to 120.3 changes
    // nothing, as both round to 120.
    if (rounded == _currentHeight) return;
    // Stored before resizing, so a dimension change raised by the resize itself finds the height
    // current and stops.
    _currentHeight = rounded;
    if (bannerRect) bannerRect->SetSizeWithCurrentAnchors(Platform::RectTransform::Axis::Vertical, height);
}

Platform::FrameRoutine BannerSizeViewUI::IeFirstHeight() {
    // From zero, the first height that does not round to 0 counts as new.
    _currentHeight = 0;
    while (true) {
        if (RoundedHeight() != _currentHeight) {
            UpdateView();
            co_return;
        }
        co_await Platform::NextFrame();
    }
}

}  // namespace Packs::AdsManager

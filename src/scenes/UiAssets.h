// The shared assets of the UI pieces: the popup and toast event assets, the button template
// elements, the popups' animation and the toast message template, all made from one style.
#pragma once

#include <memory>

#include "platform/core/Prefab.h"
#include "scenes/UiStyle.h"
#include "services/localize/TextCatalog.h"
#include "ui/PlaySoundButtonTemplate.h"
#include "ui/PopupEvent.h"
#include "ui/ScaleAnimButtonTemplate.h"
#include "ui/ToastEvent.h"

namespace Platform {
class AnimationClip;
class AnimatorController;
}  // namespace Platform

namespace BrickVolley {

// Lives for the whole run, like every configuration asset: scenes built with it point into it.
class UiAssets {
public:
    // The texts default to the shipped ones (assets/config/texts); they must outlive these assets.
    explicit UiAssets(const UiStyle& style, const Packs::TextLocalize::TextCatalog& texts = ShippedTexts());
    ~UiAssets();
    UiAssets(const UiAssets&) = delete;
    UiAssets& operator=(const UiAssets&) = delete;

    const UiStyle& Style() const { return _style; }
    // Every text the screens show, by key, in each language.
    const Packs::TextLocalize::TextCatalog& Texts() const { return _texts; }
    Packs::Popup::PopupEvent& Popups() { return _popupEvent; }
    Packs::ToastView::ToastEvent& Toasts() { return _toastEvent; }
    // Listed by every button; the scene binds its playSoundEvent to the sound it wants.
    Packs::Popup::ButtonTemplateHelper::PlaySoundButtonTemplate& PressSound() { return _pressSound; }
    Packs::Popup::ButtonTemplateHelper::ScaleAnimButtonTemplate& PressZoom() { return _pressZoom; }
    // States "Idle" (the default: holds still), "Open" and "Close" for a popup with a "Panel".
    const Platform::AnimatorController& PopupAnimation() const { return *_popupAnimation; }
    // One toast: a pill with its label, placed where toasts appear and hiding after showTime.
    const Platform::Prefab& ToastMessagePrefab() const { return *_toastMessage; }

    // The texts of the shipped assets, read once; what cannot be read is logged and left out.
    static const Packs::TextLocalize::TextCatalog& ShippedTexts();

    static constexpr const char* kOpenState = "Open";
    static constexpr const char* kCloseState = "Close";

private:
    UiStyle _style;
    const Packs::TextLocalize::TextCatalog& _texts;
    Packs::Popup::PopupEvent _popupEvent;
    Packs::ToastView::ToastEvent _toastEvent;
    Packs::Popup::ButtonTemplateHelper::PlaySoundButtonTemplate _pressSound;
    Packs::Popup::ButtonTemplateHelper::ScaleAnimButtonTemplate _pressZoom;
    // Held by pointer: their header's names clash with the input layer's in files that use both.
    std::unique_ptr<Platform::AnimationClip> _openClip;
    std::unique_ptr<Platform::AnimationClip> _closeClip;
    std::unique_ptr<Platform::AnimatorController> _popupAnimation;
    std::unique_ptr<Platform::Prefab> _toastMessage;
};

}  // namespace BrickVolley

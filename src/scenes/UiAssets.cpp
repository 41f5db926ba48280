// Making the shared UI assets from the style.
#include "scenes/UiAssets.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/render/AnimationClip.h"
#include "platform/render/AnimatorController.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Text.h"
#include "scenes/GameAssets.h"
#include "ui/ToastMessageView.h"

namespace BrickVolley {

namespace {
// A clip needs some length; a zero time in the style means "as good as at once".
float ClipLength(float seconds) { return std::max(seconds, 0.01f); }
}  // namespace

// The lambda runs on the first call only and the result stays for the rest of the run, so the
// returned reference meets the constructor's demand that the texts outlive the assets. A load
// error doesn't stop the game: each one is logged and the catalog is returned with what did load.
const Packs::TextLocalize::TextCatalog& UiAssets::ShippedTexts() {
    static const Packs::TextLocalize::TextCatalog texts = [] {
        Packs::TextLocalize::TextCatalog catalog;
        std::vector<std::string> errors;
        catalog.LoadFolder(GameAssets::DefaultFolder() / "config" / "texts", errors);
        for (const std::string& error : errors) Platform::Log::Error("Configuration: " + error);
        return catalog;
    }();
    return texts;
}

// The style is copied but the catalog is kept by reference. The two clips are declared before the
// controller whose states point to them, so they are built first and destroyed last; keep that
// order in the header.
UiAssets::UiAssets(const UiStyle& style, const Packs::TextLocalize::TextCatalog& texts)
    : _style(style),
      _texts(texts),
      _openClip(std::make_unique<Platform::AnimationClip>("PopupOpen", ClipLength(style.popupOpenTime))),
      _closeClip(std::make_unique<Platform::AnimationClip>("PopupClose", ClipLength(style.popupCloseTime))),
      _popupAnimation(std::make_unique<Platform::AnimatorController>("Popup")) {
    _popupEvent.SetName("PopupEvent");
    _toastEvent.SetName("ToastEvent");
    _pressSound.SetName("PlaySoundButtonTemplate");
    _pressZoom.SetName("ScaleAnimButtonTemplate");
    _pressZoom.curve = style.ZoomCurve();
    _pressZoom.resetWhenPointerUp = style.zoomResetWhenPointerUp;

    // The backdrop and panel fade in together while the panel grows with a small overshoot.
    const float open = ClipLength(style.popupOpenTime);
    const float from = style.popupOpenScale;
    // With an open time of 0.5 s the fade is complete at 0.3 s, while the panel peaks at 1.02 at
    // 0.35 s and settles at 1 at 0.5 s. "Panel" has to match the child name BuildPopupView uses.
    _openClip->Alpha("", {{0, 0}, {open * 0.6f, 1}});
    _openClip->Scale("Panel", {{0, {from, from, 1}}, {open * 0.7f, {1.02f, 1.02f, 1}}, {open, {1, 1, 1}}},
                    Platform::KeyInterpolation::Smooth);
    const float close = ClipLength(style.popupCloseTime);
    const float to = style.popupCloseScale;
    _closeClip->Alpha("", {{0, 1}, {close, 0}});
    _closeClip->Scale("Panel", {{0, {1, 1, 1}}, {close, {to, to, 1}}});
    _popupAnimation->AddState("Idle", nullptr);
    _popupAnimation->AddState(kOpenState, _openClip.get());
    _popupAnimation->AddState(kCloseState, _closeClip.get());

    // The prefab's builder runs when a toast is instantiated, so it captures its own copy of the
    // style, not the constructor's parameter.
    const UiStyle s = style;
    _toastMessage = std::make_unique<Platform::Prefab>("ToastMessage", [s](Platform::SceneObject& root) {
        auto& rect = root.AddComponent<Platform::RectTransform>();
        rect.SetAnchors({0.5f, 0}, {0.5f, 0});
        rect.SetAnchoredPosition({0, s.toastY});
        rect.SetSizeDelta({s.toastHeight * 4, s.toastHeight});
        auto& pill = root.AddComponent<Platform::Image>();
        pill.SetColor(s.toastBackground);
        pill.SetCornerRadius(s.toastHeight / 2);
        pill.SetRaycastTarget(false);  // a toast never takes a touch meant for what is under it

        // The view sizes the pill to each message (ToastMessageView::padding).
        auto& labelObject = Platform::SceneObject::Create("Label", &root);
        labelObject.AddComponent<Platform::RectTransform>();
        auto& label = labelObject.AddComponent<Platform::Text>();
        label.SetFontSize(s.toastTextSize);
        label.SetColor(s.palette.text);

        auto& view = root.AddComponent<Packs::ToastView::ToastMessageView>();
        view.textView = &label;
        view.showTime = s.toastShowTime;
        // The vertical padding is what a line of 1.25 times the text size leaves of the toast's
        // height, halved: height 100 and text 40 give (100 - 50) / 2 = 25.
        view.padding = {s.toastPadding, (s.toastHeight - s.toastTextSize * 1.25f) / 2};
        view.minHeight = s.toastHeight;
    });
}

// Defined here because the header only forward-declares the clip and controller types, and
// unique_ptr needs them complete to delete them.
UiAssets::~UiAssets() = default;

}  // namespace BrickVolley

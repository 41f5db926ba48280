// Declarative helpers for the scene builders: canvases, labels, templated buttons, popups with
// their animation, the popup manager and the toast layer, all in the shared UI style.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Prefab.h"
#include "platform/core/SceneObject.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Text.h"
#include "scenes/UiAssets.h"
#include "services/localize/TextLocalize.h"
#include "ui/ButtonTemplateHelper.h"
#include "ui/KeyboardFocus.h"
#include "ui/Popup.h"
#include "ui/PopupManager.h"
#include "ui/ToastView.h"

namespace Platform {
class Scene;
}

namespace BrickVolley::UiBuild {

// Where a rectangle sits in its parent, in reference pixels.
struct Box {
    Platform::Vector2 anchorMin{0.5f, 0.5f};
    Platform::Vector2 anchorMax{0.5f, 0.5f};
    Platform::Vector2 position;  // of the pivot, from the anchors
    Platform::Vector2 size{100, 100};  // beyond the anchors' span
    Platform::Vector2 pivot{0.5f, 0.5f};

    // The whole parent.
    static Box Fill() { return {{0, 0}, {1, 1}, {0, 0}, {0, 0}}; }
    // A fixed size at one anchor point of the parent.
    static Box At(Platform::Vector2 anchor, Platform::Vector2 position, Platform::Vector2 size) {
        return {anchor, anchor, position, size};
    }
};

Platform::RectTransform& Place(Platform::SceneObject& object, const Box& box);

// An overlay canvas root and, when the scene has none yet, its event system.
Platform::SceneObject& MakeCanvas(Platform::Scene& scene, const std::string& name, int sortingOrder);

struct LabelOptions {
    std::string text;
    float size = 36;        // reference pixels, 28 at the least
    bool bold = false;      // titles and numbers
    Platform::Color color;  // white unless set
    Platform::TextAlign align = Platform::TextAlign::Center;
};

// A label filling its parent unless a box is given.
Platform::Text& MakeLabel(Platform::SceneObject& parent, const LabelOptions& options, const Box& box = Box::Fill());

// Keeps the label in the player's language: the text of key (assets/config/texts) with its
// "{0}", "{1}"... filled from arguments, again on every language change; text too long for the
// label's box shrinks. Update the arguments later through the returned component. A key that is
// missing shows itself, with an error line.
Packs::TextLocalize::TextLocalize& Localize(Platform::Text& label, const std::string& key, UiAssets& assets,
                                             std::vector<std::string> arguments = {});

// A localised label: MakeLabel, then Localize with the key.
Platform::Text& MakeTextLabel(Platform::SceneObject& parent, const std::string& key, const LabelOptions& options,
                              UiAssets& assets, const Box& box = Box::Fill());

// A rounded plain-colour image.
Platform::Image& MakePanel(Platform::SceneObject& parent, const std::string& name, const Box& box, Platform::Color color,
                           float cornerRadius);

enum class ButtonRole {
    Primary,    // filled with the primary colour; one per popup
    Secondary,  // outlined
};

struct ButtonOptions {
    std::string name;
    std::string captionKey;  // a text key, shown in the player's language
    ButtonRole role = ButtonRole::Primary;
    Box box = Box::At({0.5f, 0.5f}, {0, 0}, {560, 0});  // a height of 0 takes the role's height
};

struct ButtonParts {
    Platform::Button* button = nullptr;
    Packs::Popup::ButtonTemplateHelper::ButtonTemplateHelper* helper = nullptr;  // the press sound and zoom
    Platform::Text* caption = nullptr;
    Packs::TextLocalize::TextLocalize* captionText = nullptr;  // set its arguments for "{0}"
};

// A pill-shaped button with its caption and the shared press sound and zoom.
ButtonParts MakeButton(Platform::SceneObject& parent, const ButtonOptions& options, UiAssets& assets);

// The manager of a scene's popups, over the whole canvas; popups go under its object. The object
// starts switched off, since the manager takes its children when it starts: switch it on once
// its popups are there.
Packs::Popup::PopupManager& MakePopupManager(Platform::SceneObject& canvas, UiAssets& assets);

struct PopupButton {
    std::string name;
    std::string captionKey;  // a text key
    ButtonRole role = ButtonRole::Secondary;
    // Called on click with the popup; empty: the button closes the popup.
    std::function<void(Packs::Popup::Popup&)> onClick;
    bool back = false;  // the one Escape presses
    // Enter's button with nothing focused, where the focus starts (the primary one when no button
    // says so): a question that ends or destroys something names its safe answer.
    bool isDefault = false;
};

struct PopupOptions {
    std::string name;     // the object's name, which templates are matched by
    std::string titleKey;    // a text key
    std::string messageKey;  // under the title, wrapped; may be empty
    float contentHeight = 0;           // room under the message for what the caller adds
    std::vector<PopupButton> buttons;  // top to bottom: the primary first, at most two secondaries
};

struct PopupParts {
    Platform::SceneObject* panel = nullptr;
    Platform::Text* title = nullptr;
    Platform::Text* message = nullptr;
    Packs::TextLocalize::TextLocalize* titleText = nullptr;    // set its arguments for "{0}"
    Packs::TextLocalize::TextLocalize* messageText = nullptr;
    Platform::SceneObject* content = nullptr;  // contentHeight tall, full panel width inside the padding
    std::vector<ButtonParts> buttons;           // in the options' order
};

// Fills root (under the manager's object) with the backdrop, the panel and its parts, and wires
// popup's open and close animation: opening plays in real time, so a popup opened over a frozen
// game still appears; closing plays in game time, the same clock the close waits on.
PopupParts BuildPopupView(Platform::SceneObject& root, Packs::Popup::Popup& popup, const PopupOptions& options,
                          UiAssets& assets);

// A popup of class T under the manager's object, hidden until opened.
template <class T = Packs::Popup::Popup>
T& MakePopup(Platform::SceneObject& managerObject, const PopupOptions& options, UiAssets& assets, PopupParts* parts = nullptr) {
    Platform::SceneObject& root = Platform::SceneObject::Create(options.name, &managerObject);
    T& popup = root.AddComponent<T>();
    PopupParts made = BuildPopupView(root, popup, options, assets);
    if (parts) *parts = std::move(made);
    root.SetActive(false);
    return popup;
}

// An object template for a popup of class T that managers make on request (GetPopup with the
// template). fill adds what the options do not describe. The prefab keeps a reference to assets.
template <class T = Packs::Popup::Popup>
std::unique_ptr<Platform::Prefab> MakePopupTemplate(const PopupOptions& options, UiAssets& assets,
                                                    std::function<void(T&, PopupParts&)> fill = {}) {
    return std::make_unique<Platform::Prefab>(options.name, [options, &assets, fill](Platform::SceneObject& root) {
        T& popup = root.AddComponent<T>();
        PopupParts parts = BuildPopupView(root, popup, options, assets);
        if (fill) fill(popup, parts);
        root.SetActive(false);
    });
}

// The keyboard's focus for a scene's screens: the ring drawn over the focused button, and the
// component moving it. screen holds the buttons reached when no popup is up (none when null).
Packs::Popup::KeyboardFocus& MakeKeyboardFocus(Platform::SceneObject& canvas, Packs::Popup::PopupManager& manager,
                                               Platform::SceneObject* screen, UiAssets& assets);

// The toast layer over the canvas: the hidden message template, the view and the controller
// listening to the shared toast asset.
Packs::ToastView::ToastView& MakeToastLayer(Platform::SceneObject& canvas, UiAssets& assets);

}  // namespace BrickVolley::UiBuild

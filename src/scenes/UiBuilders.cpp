// Building the UI pieces in the shared style.
#include "scenes/UiBuilders.h"

#include <algorithm>

#include "platform/core/Scene.h"
#include "platform/render/Animator.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/EventSystem.h"
#include "platform/widgets/LayoutElement.h"
#include "platform/widgets/LayoutGroup.h"
#include "ui/ToastController.h"
#include "ui/ToastMessageView.h"

namespace BrickVolley::UiBuild {

using namespace Platform;

// Reuses the object's RectTransform when it has one, so an object can be placed again without
// gaining a second one.
RectTransform& Place(SceneObject& object, const Box& box) {
    auto* rect = object.GetComponent<RectTransform>();
    if (!rect) rect = &object.AddComponent<RectTransform>();
    rect->SetAnchors(box.anchorMin, box.anchorMax);
    rect->SetPivot(box.pivot);
    rect->SetAnchoredPosition(box.position);
    rect->SetSizeDelta(box.size);
    return *rect;
}

SceneObject& MakeCanvas(Scene& scene, const std::string& name, int sortingOrder) {
    SceneObject& object = SceneObject::CreateIn(scene, name);
    object.AddComponent<Canvas>().SetSortingOrder(sortingOrder);
    // One EventSystem serves all canvases of a scene. Only root objects are searched, which is
    // where this function puts the one it makes, so a second canvas finds the first one's.
    bool hasEvents = false;
    for (SceneObject* root : scene.Roots()) hasEvents = hasEvents || root->GetComponent<EventSystem>();
    if (!hasEvents) SceneObject::CreateIn(scene, "EventSystem").AddComponent<EventSystem>();
    return object;
}

Text& MakeLabel(SceneObject& parent, const LabelOptions& options, const Box& box) {
    SceneObject& object = SceneObject::Create("Label", &parent);
    Place(object, box);
    auto& text = object.AddComponent<Text>();
    text.SetContent(options.text);
    // Text is never set smaller than 28: a requested 20 becomes 28, while 40 stays as it is.
    text.SetFontSize(std::max(options.size, 28.0f));
    text.SetBold(options.bold);
    text.SetColor(options.color);
    text.SetAlign(options.align);
    return text;
}

// Ties a label to a catalog key. The callback holds the label by reference, which works because
// the component sits on the label's own object. A key the catalog lacks is shown as it stands, so
// the label is not left blank.
Packs::TextLocalize::TextLocalize& Localize(Text& label, const std::string& key, UiAssets& assets,
                                             std::vector<std::string> arguments) {
    auto& localize = label.Owner().AddComponent<Packs::TextLocalize::TextLocalize>();
    localize.data = assets.Texts().Find(key);
    localize.actionSetText.Bind([&label](const std::string& text) { label.SetContent(text); });
    label.SetBestFit(true);
    // Filled now as well, so that a builder measuring the label sees its text.
    label.SetContent(localize.data ? Packs::TextLocalize::FillPlaceholders(localize.data->GetText(), arguments) : key);
    // Moved only now, because filling the placeholders above still reads the arguments.
    localize.SetArguments(std::move(arguments));
    return localize;
}

// The text in the options is only a start value: Localize replaces it at once with the key's text.
Text& MakeTextLabel(SceneObject& parent, const std::string& key, const LabelOptions& options, UiAssets& assets,
                    const Box& box) {
    Text& label = MakeLabel(parent, options, box);
    Localize(label, key, assets);
    return label;
}

Image& MakePanel(SceneObject& parent, const std::string& name, const Box& box, Color color, float cornerRadius) {
    SceneObject& object = SceneObject::Create(name, &parent);
    Place(object, box);
    auto& image = object.AddComponent<Image>();
    image.SetColor(color);
    image.SetCornerRadius(cornerRadius);
    return image;
}

namespace {
// Any role other than Primary gets the secondary height. MakeButton and the popup's height sum
// both use this, so a button and the room reserved for it agree.
float HeightOf(ButtonRole role, const UiStyle& style) {
    return role == ButtonRole::Primary ? style.primaryHeight : style.secondaryHeight;
}

// A rectangle whose height the column above it takes from here.
SceneObject& Row(SceneObject& parent, const std::string& name, float height) {
    // The preferred height given here can be replaced later through the LayoutElement, as the
    // popup's message row does once its text is measured.
    SceneObject& object = SceneObject::Create(name, &parent);
    Place(object, Box::At({0.5f, 1}, {0, 0}, {0, height}));
    object.AddComponent<LayoutElement>().SetPreferredHeight(height);
    return object;
}

VerticalLayoutGroup& Column(SceneObject& object, RectOffset padding, float spacing) {
    auto& column = object.AddComponent<VerticalLayoutGroup>();
    column.SetPadding(padding);
    column.SetSpacing(spacing);
    column.SetChildAlignment(TextAnchor::UpperCenter);
    return column;
}
}  // namespace

ButtonParts MakeButton(SceneObject& parent, const ButtonOptions& options, UiAssets& assets) {
    const UiStyle& style = assets.Style();
    const UiPalette& colors = style.palette;
    const bool primary = options.role == ButtonRole::Primary;
    Box box = options.box;
    // A box without a height gets its role's height, but only when its vertical anchors coincide.
    // With stretching anchors the size is a difference from the parent's height, so zero or less
    // is a valid value and is left alone.
    if (box.size.y <= 0 && box.anchorMin.y == box.anchorMax.y) box.size.y = HeightOf(options.role, style);
    // Used only for the corner radius and the caption's inset. A stretched button's real height
    // isn't known here, so the role's height stands in for it.
    const float height = box.size.y > 0 ? box.size.y : HeightOf(options.role, style);
    // Half the height as radius makes a pill. A primary button is filled without an outline; the
    // others are transparent with an outline in the primary colour.
    Image& face = MakePanel(parent, options.name, box, primary ? colors.primary : Color{0, 0, 0, 0}, height / 2);
    face.SetOutlineWidth(primary ? 0 : style.outlineWidth);
    face.SetOutlineColor(colors.primary);
    SceneObject& object = face.Owner();

    ButtonParts parts;
    parts.button = &object.AddComponent<Button>();
    parts.button->SetTargetGraphic(&face);
    parts.helper = &object.AddComponent<Packs::Popup::ButtonTemplateHelper::ButtonTemplateHelper>();
    // These two elements are shared by every button built from the same assets and held by
    // address, so a change to one reaches them all and the assets must outlive the buttons.
    parts.helper->elements = {&assets.PressSound(), &assets.PressZoom()};
    parts.caption = &MakeLabel(object, {"", primary ? style.captionSize : style.secondaryCaptionSize, true,
                                        primary ? colors.board : colors.text});
    // Clear of the pill's round ends.
    parts.caption->Owner().GetComponent<RectTransform>()->SetSizeDelta({-height / 4, 0});
    parts.captionText = &Localize(*parts.caption, options.captionKey, assets);
    return parts;
}

// The object is returned still inactive. The event is set while it is off, and the caller has to
// activate it once the remaining fields are filled in.
Packs::Popup::PopupManager& MakePopupManager(SceneObject& canvas, UiAssets& assets) {
    SceneObject& object = SceneObject::Create("PopupManager", &canvas);
    object.SetActive(false);
    Place(object, Box::Fill());
    auto& manager = object.AddComponent<Packs::Popup::PopupManager>();
    manager.popupEvent = &assets.Popups();
    return manager;
}

// Builds the popup from top to bottom and notes each row's height on the way, then sizes the panel
// from those notes. The callbacks hold the popup, animator, group and panel by reference, so these
// have to live as long as the popup can fire them.
PopupParts BuildPopupView(SceneObject& root, Packs::Popup::Popup& popup, const PopupOptions& options, UiAssets& assets) {
    const UiStyle& style = assets.Style();
    const UiPalette& colors = style.palette;
    Place(root, Box::Fill());
    // The backdrop dims the game and takes every touch that misses the panel.
    root.AddComponent<Image>().SetColor({0, 0, 0, style.backdropAlpha});
    // Gives the open and close clips an alpha to fade for the whole popup; onClosed below sets it
    // back to 1.
    auto& group = root.AddComponent<CanvasGroup>();

    // The width left between the side paddings: 900 wide with a padding of 50 gives 800. The
    // message is measured and the buttons are made at this width.
    const float inner = style.popupWidth - 2 * style.popupPadding;
    const float titleHeight = std::round(style.titleSize * 1.5f);
    PopupParts parts;
    // Holds one height for each direct child of the panel's column. A new row must be added here
    // too, or the panel comes out too short for its contents.
    std::vector<float> rows{titleHeight};
    Image& panelImage = MakePanel(root, "Panel", Box::At({0.5f, 0.5f}, {0, 0}, {style.popupWidth, 0}), colors.panel,
                                  style.popupCornerRadius);
    panelImage.SetOutlineWidth(2);
    panelImage.SetOutlineColor(colors.line);
    SceneObject& panel = panelImage.Owner();
    parts.panel = &panel;
    Column(panel, {style.popupPadding, style.popupPadding, style.popupPadding, style.popupPadding}, style.popupSpacing);

    parts.title = &MakeLabel(Row(panel, "Title", titleHeight), {"", style.titleSize, true, colors.text});
    parts.titleText = &Localize(*parts.title, options.titleKey, assets);
    if (!options.messageKey.empty()) {
        // The height is unknown until the text has been measured, so it starts at 0 and is set
        // below.
        SceneObject& row = Row(panel, "Message", 0);
        parts.message = &MakeLabel(row, {"", style.messageSize, false, colors.muted});
        parts.messageText = &Localize(*parts.message, options.messageKey, assets);
        parts.message->SetLineSpacing(1.15f);
        // The panel is sized once here, at the width it will have and for the tallest of the
        // message's languages, so a language picked later still fits.
        float tallest = parts.message->PreferredSize(inner).y;
        if (const auto* texts = assets.Texts().Find(options.messageKey)) {
            // Measuring puts each language's text into the label itself, so the current text is
            // kept and put back afterwards.
            const std::string shown = parts.message->Content();
            for (const auto& entry : texts->data) {
                parts.message->SetContent(entry.text);
                tallest = std::max(tallest, parts.message->PreferredSize(inner).y);
            }
            parts.message->SetContent(shown);
        }
        // Rounded up with 8 units to spare: a tallest text of 121.3 gives a row of 130.
        const float height = std::ceil(tallest) + 8;
        row.GetComponent<LayoutElement>()->SetPreferredHeight(height);
        rows.push_back(height);
    }
    if (options.contentHeight > 0) {
        // Left empty for the caller to fill; its height is fixed by the options and does not
        // follow what is put in it.
        parts.content = &Row(panel, "Content", options.contentHeight);
        rows.push_back(options.contentHeight);
    }
    if (!options.buttons.empty()) {
        // There is one gap fewer than there are buttons. The check for an empty list above
        // matters, as the unsigned size less 1 would wrap round to a huge number.
        float buttonsHeight = style.buttonSpacing * static_cast<float>(options.buttons.size() - 1);
        for (const PopupButton& b : options.buttons) buttonsHeight += HeightOf(b.role, style);
        SceneObject& buttons = Row(panel, "Buttons", buttonsHeight);
        Column(buttons, {}, style.buttonSpacing);
        rows.push_back(buttonsHeight);
        for (const PopupButton& b : options.buttons) {
            // The zero height with coinciding anchors makes MakeButton choose the role's height,
            // the same value the LayoutElement gets next.
            ButtonParts made = MakeButton(buttons, {b.name, b.captionKey, b.role, Box::At({0.5f, 1}, {0, 0}, {inner, 0})}, assets);
            made.button->Owner().AddComponent<LayoutElement>().SetPreferredHeight(HeightOf(b.role, style));
            // An action replaces the default closing, so a button that has one closes the popup
            // only if the action does so itself. The action is copied, since the options may be
            // gone by the time of the click.
            made.button->onClick.Bind([&popup, action = b.onClick] {
                if (action) action(popup);
                else popup.Close();
            });
            // The first primary button wins and a primary button already set on the popup is kept,
            // whereas for back and default the last marked button wins.
            if (b.role == ButtonRole::Primary && !popup.primaryButton.Get()) popup.primaryButton = made.button;
            if (b.back) popup.backButton = made.button;
            if (b.isDefault) popup.defaultButton = made.button;
            parts.buttons.push_back(made);
        }
    }
    // Two paddings, the gaps between rows and the rows themselves: padding 50, spacing 30 and rows
    // of 90, 130 and 240 give 100 + 60 + 460 = 620.
    float height = 2 * style.popupPadding + style.popupSpacing * static_cast<float>(rows.size() - 1);
    for (float row : rows) height += row;
    panel.GetComponent<RectTransform>()->SetSizeDelta({style.popupWidth, height});

    auto& animator = root.AddComponent<Animator>();
    animator.SetController(&assets.PopupAnimation());
    // Comes from the same style value as the close clip's length, so the wait before hiding
    // matches the fade.
    popup.animCloseTime = style.popupCloseTime;
    // Opening runs on unscaled time, so it plays even when the popup appears while the game's time
    // is stopped. Closing switches back to scaled time.
    popup.onOpen.Bind([&animator] {
        animator.SetUpdateMode(AnimatorUpdateMode::UnscaledTime);
        animator.Play(UiAssets::kOpenState);
    });
    popup.triggerAnimClose.Bind([&animator] {
        animator.SetUpdateMode(AnimatorUpdateMode::Normal);
        animator.Play(UiAssets::kCloseState);
    });
    // At rest again once hidden, so that showing it by other means than Open shows it whole.
    popup.onClosed.Bind([&group, &panel] {
        // The close clip ends with alpha 0 and the panel at the style's close scale; both are
        // undone here.
        group.SetAlpha(1);
        panel.GetTransform().SetLocalScale({1, 1, 1});
    });
    return parts;
}

Packs::Popup::KeyboardFocus& MakeKeyboardFocus(SceneObject& canvas, Packs::Popup::PopupManager& manager, SceneObject* screen,
                                               UiAssets& assets) {
    const UiStyle& style = assets.Style();
    // Only the outline shows, as the fill is transparent. The radius is a primary button's plus
    // 10: a height of 120 gives 70, which suits a ring lying a little outside the pill.
    Image& ring = MakePanel(canvas, "FocusRing", Box::Fill(), {0, 0, 0, 0}, style.primaryHeight / 2 + 10);
    ring.SetOutlineWidth(5);
    ring.SetOutlineColor(style.palette.accent);
    // The ring lies over the button it marks and must let touches through to it.
    ring.SetRaycastTarget(false);
    ring.Owner().SetActive(false);
    auto& focus = canvas.AddComponent<Packs::Popup::KeyboardFocus>();
    focus.popupManager = &manager;
    focus.screen = screen;
    focus.ring = ring.Owner().GetComponent<RectTransform>();
    return focus;
}

Packs::ToastView::ToastView& MakeToastLayer(SceneObject& canvas, UiAssets& assets) {
    SceneObject& layer = SceneObject::Create("Toasts", &canvas);
    layer.SetActive(false);  // the controller subscribes when enabled: after its fields are set
    Place(layer, Box::Fill());
    SceneObject& tmpl = assets.ToastMessagePrefab().Instantiate(&layer);
    // This instance serves the view as its template and is not a toast itself, so it stays hidden
    // even after the layer is switched on.
    tmpl.SetActive(false);
    auto& view = layer.AddComponent<Packs::ToastView::ToastView>();
    view.toastMessageView = tmpl.GetComponent<Packs::ToastView::ToastMessageView>();
    auto& controller = layer.AddComponent<Packs::ToastView::ToastController>();
    controller.toastEvent = &assets.Toasts();
    controller.toastView = &view;
    // Must come last: from here on the controller listens to the toast event, and it needs both
    // its event and its view by then.
    layer.SetActive(true);
    return view;
}

}  // namespace BrickVolley::UiBuild

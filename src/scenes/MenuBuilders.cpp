// Building the shared menu and reward pieces.
#include "scenes/MenuBuilders.h"

#include "data/DataManager.h"
#include "data/MoneyStoreObject.h"
#include "data/SavedObjectViews.h"
#include "platform/widgets/CanvasGroup.h"
#include "scenes/AdPlacements.h"
#include "ui/IconFlyCaller.h"
#include "ui/IconFlyGeneratorHelper.h"
#include "ui/IconFlyView.h"
#include "ui/TextFormat.h"

namespace BrickVolley::UiBuild {

using Platform::SceneObject;
using namespace Tolvaris::GameComponents;

// Builds the pieces that pay out and show diamonds, on top of the small icon and button helpers. A
// gift's prize hands its amount to the diamond reward helper, which shares a saved integer with
// the reward popup; taking the reward asks for a checkpoint and, if there is a counter, sends a
// burst of diamonds to it. The burst needs the icon fly layer: its generator and the callers meet
// through one shared instance object of the rewards assets. Handlers keep references to the assets
// and to sibling widgets, so these must outlive the built objects.
Platform::Image& MakeIcon(SceneObject& parent, const std::string& name, ShapeKind shape, const Box& box,
                          Platform::Color color) {
    auto& object = SceneObject::Create(name, &parent);
    Place(object, box);
    auto& image = object.AddComponent<Platform::Image>();
    image.SetSprite(&ProceduralSprites::Get(shape));
    image.SetColor(color);
    image.SetRaycastTarget(false);
    return image;
}

ButtonParts MakeIconButton(SceneObject& parent, const std::string& name, ShapeKind shape, const Box& box,
                           UiAssets& assets, const std::string& captionKey) {
    const UiPalette& palette = assets.Style().palette;
    // A corner radius of half the height makes a square box a full circle; a wider box becomes a
    // pill.
    Platform::Image& back = MakePanel(parent, name, box, palette.panel, box.size.y / 2);
    back.SetOutlineWidth(2);
    back.SetOutlineColor(palette.line);
    SceneObject& object = back.Owner();
    ButtonParts parts;
    parts.button = &object.AddComponent<Platform::Button>();
    parts.button->SetTargetGraphic(&back);
    parts.helper = &object.AddComponent<Packs::Popup::ButtonTemplateHelper::ButtonTemplateHelper>();
    parts.helper->elements = {&assets.PressSound(), &assets.PressZoom()};
    // The icon is half the button's size, 52 in a button of 104. This needs a box with a real
    // size, not one stretched by its anchors.
    MakeIcon(object, "Icon", shape, Box::At({0.5f, 0.5f}, {0, 0}, box.size * 0.5f), palette.text);
    if (!captionKey.empty()) {
        // The caption hangs below the bottom edge and is 90 wider than the button, so 194 under a
        // button of 104. With an empty key no label is made and parts.caption keeps its initial
        // value.
        parts.caption = &MakeTextLabel(object, captionKey, {"", 28, false, palette.muted}, assets,
                                       Box::At({0.5f, 0}, {0, -28}, {box.size.x + 90, 40}));
    }
    return parts;
}

Packs::DataManager::SavedDataIntObject* Diamonds(GameAssets& game) {
    return game.Registry().Find<Packs::DataManager::MoneyStoreObject>("Diamonds");
}

SceneObject& MakeDiamondCounter(SceneObject& parent, const Box& box, GameAssets& game, UiAssets& assets) {
    const UiPalette& palette = assets.Style().palette;
    Platform::Image& pill = MakePanel(parent, "Diamonds", box, palette.panel, box.size.y / 2);
    pill.SetRaycastTarget(false);
    SceneObject& object = pill.Owner();
    // The diamond's middle lies half the height from the right edge, which is the centre of the
    // pill's round end.
    MakeIcon(object, "Diamond", ShapeKind::Diamond, Box::At({1, 0.5f}, {-box.size.y / 2, 0}, {44, 44}), palette.primary);
    // The label stretches with the pill but gives up room for the diamond: in a pill of 240 by 84
    // it is 84 + 28 = 112 narrower, so 128 wide, and its middle moves 42 + 14 = 56 to the left.
    Platform::Text& count = MakeLabel(object, {"0", 36, true, palette.text, Platform::TextAlign::Right},
                                      {{0, 0}, {1, 1}, {-box.size.y / 2 - 14, 0}, {-box.size.y - 28, 0}});
    // Without a saved diamonds object the counter is still built and goes on showing its initial
    // 0.
    if (auto* diamonds = Diamonds(game)) {
        auto& view = count.Owner().AddComponent<Packs::SavedIntObjectView::SavedIntObjectView>();
        view.targets = {diamonds};
        view.updateFirstStringCallBack.Bind([&count](const std::string& v) { count.SetContent(v); });
    }
    return object;
}

void MakeIconFlyLayer(SceneObject& canvas, ScreenAssets& screens) {
    SceneObject& layer = SceneObject::Create("IconFly", &canvas);
    // The layer is off while it is put together and goes on as the last step, so the generator has
    // its template and instance object by the time it is active.
    layer.SetActive(false);
    Place(layer, Box::Fill());
    // The layer fills the canvas and lies over the popups; without this it could hold back presses
    // meant for them.
    layer.AddComponent<Platform::CanvasGroup>().SetBlocksRaycasts(false);
    SceneObject& icon = screens.Menu().FlyingDiamond(screens.Ui()).Instantiate(&layer);
    // This instance is the pattern handed to the generator below, not a diamond to be seen, so it
    // stays inactive.
    icon.SetActive(false);
    auto& generator = layer.AddComponent<Packs::IconFly::IconFlyGeneratorHelper>();
    // Matches the flying diamond's scatter radius, which is given in screen pixels.
    generator.screenSpace = true;
    generator.iconCountPerCall = 8;
    generator.instanceObject = &screens.Rewards().IconFly();
    generator.iconFlyViewTemplate = icon.GetComponent<Packs::IconFly::IconFlyView>();
    layer.SetActive(true);
}

void FlyDiamonds(SceneObject& from, SceneObject& to, ScreenAssets& screens) {
    auto* caller = from.GetComponent<Packs::IconFly::IconFlyCaller>();
    // The caller from an earlier burst is used again, so repeated bursts from one object don't
    // pile up components.
    if (!caller) caller = &from.AddComponent<Packs::IconFly::IconFlyCaller>();
    caller->iconFlyGeneratorInstance = &screens.Rewards().IconFly();
    caller->startTransform = &from;
    // Start and end are set anew on every call, so the same source can later fly to another
    // target.
    caller->endTransform = &to;
    caller->ShowEffect();
}

namespace {
// One prize of a gift box: its amount, handed to the diamond reward popup when revealed.
void AddPrize(Popups::PopupGiftReceive::PopupGiftReceive& popup, SceneObject& content, GiftMapStore::GiftType type, int diamonds,
              ScreenAssets& screens) {
    const UiPalette& palette = screens.Ui().Style().palette;
    auto& object = SceneObject::Create("Prize" + std::to_string(diamonds), &content);
    // The prizes of a gift all lie on the same spot in the content, so they are meant to be
    // revealed one at a time.
    Place(object, Box::Fill());
    MakeIcon(object, "Diamond", ShapeKind::Diamond, Box::At({0.5f, 0.5f}, {0, 40}, {150, 150}), palette.primary);
    MakeLabel(object, {"+" + Packs::FormatGrouped(diamonds), 64, true, palette.accent}, Box::At({0.5f, 0}, {0, 40}, {400, 80}));
    auto& prize = object.AddComponent<Popups::PopupGiftReceive::GiftView>();
    prize.giftType = type;
    auto& helper = screens.Rewards().DiamondReward();
    // The amount is copied into the handler: a prize of 50 calls TriggerReceiveDiamond(50) even
    // after the loop that made it has ended.
    prize.callBack.Bind([&helper, diamonds] { helper.TriggerReceiveDiamond(diamonds); });
    popup.giftBoxReceiver.emplace_back(&prize);
}

// The box of the gift popup: the normal look, or the special one with its star.
GiftBoxInSelectLevelButton::GiftBoxView& MakeGiftBox(SceneObject& parent, const Box& box, const UiPalette& palette) {
    auto& object = SceneObject::Create("GiftBox", &parent);
    Place(object, box);
    auto& view = object.AddComponent<GiftBoxInSelectLevelButton::GiftBoxView>();
    MakeIcon(object, "Box", ShapeKind::GiftBox, Box::Fill(), Platform::Color{1, 1, 1, 1});
    auto& special = SceneObject::Create("Special", &object);
    Place(special, Box::Fill());
    special.AddComponent<GiftBoxInSelectLevelButton::GiftTypeDefine>().giftType = GiftMapStore::GiftType::Special;
    // The star scales with the box: for 260 by 260 it is 104 wide and its middle sits 31.2 in from
    // the top right corner.
    MakeIcon(special, "Star", ShapeKind::Star, Box::At({1, 1}, {-box.size.x * 0.12f, -box.size.y * 0.12f}, box.size * 0.4f),
             palette.accent);
    return view;
}
}  // namespace

RewardPopups MakeRewardPopups(SceneObject& managerObject, GameAssets& game, ScreenAssets& screens, SceneObject* counter) {
    UiAssets& ui = screens.Ui();
    const UiPalette& palette = ui.Style().palette;
    RewardPopups made;

    PopupParts giftParts;
    auto& gift = MakePopup<Popups::PopupGiftReceive::PopupGiftReceive>(
        managerObject, {"PopupGiftReceive", "gift.title", "gift.message", 320,
                        {{"Open", "gift.open", ButtonRole::Primary, [](Packs::Popup::Popup& p) {
                              // The button hands over the base type; the cast holds because
                              // MakePopup is asked for exactly this popup class.
                              static_cast<Popups::PopupGiftReceive::PopupGiftReceive&>(p).GetGift();
                          }}}},
        ui, &giftParts);
    // The content and buttons can be used from here on, as MakePopup has filled giftParts.
    gift.giftBoxView = &MakeGiftBox(*giftParts.content, Box::At({0.5f, 0.5f}, {0, 0}, {260, 260}), palette);
    gift.buttonGet = &giftParts.buttons.front().button->Owner();
    gift.closeDelay = 1.2f;
    const EconomyConfig& economy = screens.Rewards().Economy();
    // An amount listed twice gives two prizes, which makes it one way to weigh the list.
    for (int diamonds : economy.normalGift) AddPrize(gift, *giftParts.content, GiftMapStore::GiftType::Normal, diamonds, screens);
    for (int diamonds : economy.specialGift) AddPrize(gift, *giftParts.content, GiftMapStore::GiftType::Special, diamonds, screens);
    made.gift = &gift;

    // Escape takes the diamonds too: the popup is never put away with its offer standing.
    PopupParts diamondParts;
    auto& diamond = MakePopup<Popups::PopupGetDiamondReward::PopupGetDiamondReward>(
        managerObject, {"PopupGetDiamondReward", "reward.title", "reward.message", 220,
                        {{"Take", "reward.take", ButtonRole::Primary,
                          [](Packs::Popup::Popup& p) {
                              static_cast<Popups::PopupGetDiamondReward::PopupGetDiamondReward&>(p).TriggerGetDiamond();
                          },
                          true},
                         {"Double", "ads.doubleDiamonds", ButtonRole::Secondary, [](Packs::Popup::Popup&) {}}}},
        ui, &diamondParts);
    // Index 1 is Double, the second entry of the list above, whose own handler is empty because
    // its work is attached here. Reordering the buttons means changing this index.
    MakeDoubleRewardButton(diamondParts.buttons[1], diamond, screens.Services(), ui);
    Platform::Image& gem = MakeIcon(*diamondParts.content, "Diamond", ShapeKind::Diamond,
                                    Box::At({0.5f, 0.5f}, {-120, 0}, {140, 140}), palette.primary);
    // Bound apart from the flight below, so the checkpoint is requested with or without a counter.
    diamond.onTaken.Bind([](int) { Packs::DataManager::DataManager::RequestCheckpoint(); });
    if (counter) diamond.onTaken.Bind([&gem, counter, &screens](int) { FlyDiamonds(gem.Owner(), *counter, screens); });
    // The left edge is at 110 - 150 = -40 from the middle and the diamond ends at -120 + 70 = -50,
    // so the left-aligned text starts right beside it.
    Platform::Text& amount = MakeLabel(*diamondParts.content, {"", 80, true, palette.accent, Platform::TextAlign::Left},
                                       Box::At({0.5f, 0.5f}, {110, 0}, {300, 120}));
    diamond.actionSetString.Bind([&amount](const std::string& text) { amount.SetContent("+" + text); });
    diamond.currentDiamond = Diamonds(game);
    diamond.diamondInPopupGetDiamond = game.Registry().Find<Packs::DataManager::SavedDataIntObject>("DiamondInPopup");
    // The helper and the popup must point to the same saved integer, since that is where the
    // amount of an opened prize waits to be taken.
    screens.Rewards().DiamondReward().diamondInPopup = diamond.diamondInPopupGetDiamond;
    made.diamond = &diamond;
    return made;
}

}  // namespace BrickVolley::UiBuild

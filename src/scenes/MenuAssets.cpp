// The level button: passed with its stars, the next level, a gift box, or locked.
#include "scenes/MenuAssets.h"

#include "platform/widgets/Button.h"
#include "progression/GiftBoxView.h"
#include "progression/RewardProgressView.h"
#include "scenes/GameAssets.h"
#include "scenes/MenuBuilders.h"
#include "scenes/ScreenAssets.h"
#include "screens/LevelItemUi.h"
#include "ui/IconFlyView.h"

namespace BrickVolley {

using Platform::SceneObject;
namespace Ui = UiBuild;
using namespace Tolvaris::GameComponents;

// Keeps the menu pieces that outlast one scene: the level grid's settings, copied from the layout
// once here, and three templates made on first request. A template's builder holds references to
// the assets given in that first call, so those assets must outlive the template, and arguments of
// later calls are ignored. The level button puts four full-size looks under one root with a
// LevelItemUi, which reaches them through group pointers and bound callbacks. The reward mark is
// wired the same way, through events that set its text and repaint it.
MenuAssets::MenuAssets(const MenuLayout& layout) : _layout(layout) {
    _levelGrid.SetName("LevelGrid");
    _levelGrid.columnCount = layout.columnCount;
    _levelGrid.spacing = layout.spacing;
    _levelGrid.paddingTop = layout.paddingTop;
    _levelGrid.paddingBottom = layout.paddingBottom;
    _levelGrid.paddingLeft = layout.paddingLeft;
    _levelGrid.paddingRight = layout.paddingRight;
}

MenuAssets::~MenuAssets() = default;

namespace {

// One look of the button: its background and its number.
SceneObject& Look(SceneObject& root, const std::string& name, Platform::Color back, Platform::Color outline, Platform::Color number,
                  LevelItemUi& item, float numberY) {
    Platform::Image& panel = Ui::MakePanel(root, name, Ui::Box::Fill(), back, 32);
    // The looks cover the root's touch image, so they must let the pointer through to it.
    panel.SetRaycastTarget(false);
    // A fully transparent outline colour also drops the width to 0.
    panel.SetOutlineWidth(outline.a > 0 ? 4 : 0);
    panel.SetOutlineColor(outline);
    // The label spans the look's full width and sits numberY above the middle, which leaves the
    // lower part for stars or an icon.
    Platform::Text& label = Ui::MakeLabel(panel.Owner(), {"", 56, true, number}, {{0, 0.5f}, {1, 0.5f}, {0, numberY}, {0, 70}});
    // The four looks bind their labels to the same action, so the number is written into the
    // hidden looks as well. The label lives under the same root as the item, which keeps the
    // captured reference good.
    item.actionSetLevelIndexString.Bind([&label](const std::string& text) { label.SetContent(text); });
    return panel.Owner();
}

void BuildLevelItem(SceneObject& root, GameAssets& game, ScreenAssets& screens, Platform::Vector2 size) {
    UiAssets& ui = screens.Ui();
    const UiPalette& palette = ui.Style().palette;
    // Anchor and pivot are both the top left corner, so a cell's position is that of its top left
    // corner.
    Ui::Place(root, {{0, 1}, {0, 1}, {0, 0}, size, {0, 1}});
    auto& item = root.AddComponent<LevelItemUi>();
    item.mapResultSavedObject = game.Game().levelResults;
    item.levelIndexObject = game.Game().levelIndex;
    item.giftMapStore = &screens.Rewards().Gifts();

    // The touch area over the whole cell.
    auto& hit = root.AddComponent<Platform::Image>();
    // Alpha 0 makes the image invisible, but it remains the surface that takes the press for the
    // button.
    hit.SetColor({0, 0, 0, 0});
    auto& button = root.AddComponent<Platform::Button>();
    button.SetTargetGraphic(&hit);
    root.AddComponent<Packs::Popup::ButtonTemplateHelper::ButtonTemplateHelper>().elements = {&ui.PressSound(), &ui.PressZoom()};
    button.onClick.Bind([&item] { item.TriggerPlayLevel(); });

    SceneObject& passed = Look(root, "Passed", palette.panel, palette.primary, palette.text, item, 18);
    std::vector<Platform::Image*> stars;
    for (int i = 0; i < 3; ++i) {
        // The offsets come out as -44, 0 and 44; with stars 40 wide that leaves a gap of 4 between
        // neighbours.
        stars.push_back(&Ui::MakeIcon(passed, "Star" + std::to_string(i + 1), ShapeKind::Star,
                                      Ui::Box::At({0.5f, 0}, {(i - 1) * 44.0f, 34}, {40, 40}), palette.line));
    }
    // The vector and both colours are copied because the handler outlives this function. A count
    // of 2 lights the stars at 0 and 1 and sets the third back to the unlit colour, so a reused
    // button keeps no old stars.
    item.actionSetStar.Bind([stars, lit = palette.accent, unlit = palette.line](int count) {
        for (size_t i = 0; i < stars.size(); ++i) stars[i]->SetColor(static_cast<int>(i) < count ? lit : unlit);
    });
    item.passedGroup = &passed;

    SceneObject& current = Look(root, "Current", palette.primary, Platform::Color{1, 1, 1, 0.9f}, palette.board, item, 14);
    Ui::MakeIcon(current, "Play", ShapeKind::Play, Ui::Box::At({0.5f, 0}, {0, 34}, {36, 36}), palette.board);
    item.currentGroup = &current;

    SceneObject& locked = Look(root, "Locked", palette.board, palette.line, palette.muted, item, 18);
    Ui::MakeIcon(locked, "Lock", ShapeKind::Lock, Ui::Box::At({0.5f, 0}, {0, 36}, {38, 38}), palette.muted);
    item.inactiveGroup = &locked;

    // A gift box stands in for the lock on every tenth level.
    SceneObject& gift = Look(root, "Gift", palette.board, palette.accent, palette.muted, item, 30);
    auto& box = gift.AddComponent<GiftBoxInSelectLevelButton::GiftBoxView>();
    Ui::MakeIcon(gift, "Box", ShapeKind::GiftBox, Ui::Box::At({0.5f, 0}, {0, 46}, {64, 64}), Platform::Color{1, 1, 1, 1});
    // The star hangs under its own object, tagged with the Special gift type, so it can be
    // switched apart from the box.
    SceneObject& special = SceneObject::Create("Special", &gift);
    Ui::Place(special, Ui::Box::Fill());
    special.AddComponent<GiftBoxInSelectLevelButton::GiftTypeDefine>().giftType = GiftMapStore::GiftType::Special;
    Ui::MakeIcon(special, "Star", ShapeKind::Star, Ui::Box::At({1, 1}, {-30, -30}, {40, 40}), palette.accent);
    item.giftBoxView = &box;

    auto& sceneLoader = screens.SceneLoader();
    // Just the mode is passed on; the chosen level is not an argument here.
    item.actionPlay.Bind([&sceneLoader] { sceneLoader.LoadGamePlayScene(MapGenerator::GameMode::Normal); });
    auto* results = game.Game().levelResults;
    item.actionRefused.Bind([&ui, results] {
        // The biggest passed index counts from 0 and the player's numbers from 1, hence + 2: with
        // index 4 passed, the next index is 5, shown as level 6. Without results the toast names
        // level 1.
        const int next = results ? results->BiggestLevelIndexPassed() + 2 : 1;
        ui.Toasts().InvokeEventShowToast(ui.Texts().Text("levels.locked", {std::to_string(next)}));
    });
}

void BuildRewardMark(SceneObject& root, UiAssets& ui) {
    const UiPalette& palette = ui.Style().palette;
    Ui::Place(root, {{0, 0.5f}, {0, 0.5f}, {0, 34}, {120, 50}});
    auto& label = root.AddComponent<RewardProgressView::RewardLabelView>();
    Platform::Image& notch = Ui::MakePanel(root, "Notch", Ui::Box::At({0.5f, 0}, {0, -22}, {8, 34}), palette.muted, 4);
    notch.SetRaycastTarget(false);
    Platform::Text& amount = Ui::MakeLabel(root, {"", 28, true, palette.muted}, Ui::Box::At({0.5f, 0.5f}, {-16, 8}, {90, 40}));
    Platform::Image& gem =
        Ui::MakeIcon(root, "Diamond", ShapeKind::Diamond, Ui::Box::At({0.5f, 0.5f}, {38, 8}, {28, 28}), palette.muted);
    label.actionSetString.Bind([&amount](const std::string& text) { amount.SetContent(text); });
    // The captures refer to the mark's own components, not to locals, so the copies held by the
    // two handlers below stay valid as long as the mark does.
    const auto paint = [&amount, &gem, &notch](Platform::Color color) {
        amount.SetColor(color);
        gem.SetColor(color);
        notch.SetColor(color);
    };
    // The parts are built in the muted colour, so a mark looks not passed until this event comes.
    label.onPassed.Bind([paint, on = palette.accent] { paint(on); });
    label.onNotPassed.Bind([paint, off = palette.muted] { paint(off); });
}

}  // namespace

const Platform::Prefab& MenuAssets::FlyingDiamond(UiAssets& ui) {
    if (!_flyingDiamond) {
        _flyingDiamond = std::make_unique<Platform::Prefab>("FlyingDiamond", [&ui](SceneObject& root) {
            Ui::Place(root, Ui::Box::At({0.5f, 0.5f}, {0, 0}, {40, 40}));
            auto& image = root.AddComponent<Platform::Image>();
            image.SetSprite(&ProceduralSprites::Get(ShapeKind::Diamond));
            image.SetColor(ui.Style().palette.primary);
            // A diamond in flight crosses buttons and must not take their presses.
            image.SetRaycastTarget(false);
            auto& view = root.AddComponent<Packs::IconFly::IconFlyView>();
            view.radiusRandom = 110;  // screen pixels
            view.timeMoveRandom = 0.25f;
            view.timeMoveToTarget = 0.55f;
        });
    }
    return *_flyingDiamond;
}

const Platform::Prefab& MenuAssets::RewardMark(UiAssets& ui) {
    if (!_rewardMark) {
        _rewardMark = std::make_unique<Platform::Prefab>("RewardMark", [&ui](SceneObject& root) { BuildRewardMark(root, ui); });
    }
    return *_rewardMark;
}

const Platform::Prefab& MenuAssets::LevelItem(GameAssets& game, ScreenAssets& screens) {
    if (!_levelItem) {
        // The size is copied from the layout, while the assets are held by reference.
        _levelItem = std::make_unique<Platform::Prefab>("LevelItem", [&game, &screens, size = _layout.itemSize](SceneObject& root) {
            BuildLevelItem(root, game, screens, size);
        });
    }
    return *_levelItem;
}

}  // namespace BrickVolley

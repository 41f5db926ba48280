// The menu scene's builder.
#include "scenes/MainMenuScene.h"

#include <algorithm>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "data/SavedObjectViews.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/widgets/LayoutElement.h"
#include "platform/widgets/LayoutGroup.h"
#include "platform/widgets/RectMask2D.h"
#include "platform/widgets/ScrollRect.h"
#include "progression/DailyBonusManager.h"
#include "progression/RewardProgressView.h"
#include "scenes/GameAssets.h"
#include "scenes/MenuBuilders.h"
#include "scenes/MenuPopupsBuilder.h"
#include "scenes/ProceduralSprites.h"
#include "scenes/ProgressionScreens.h"
#include "scenes/ScreenAssets.h"
#include "screens/LevelItemUi.h"
#include "screens/LevelListUI.h"
#include "screens/LevelsManager.h"
#include "services/StartupConfig.h"
#include "ui/KeyboardGroup.h"
#include "ui/TextFormat.h"
#include "ui/UIProgressBar.h"

namespace BrickVolley {

using Platform::SceneObject;
using Platform::Vector2;
namespace Ui = UiBuild;
using namespace Tolvaris::GameComponents;

namespace {

// A mode's best under its button, once it has one.
void AddModeBest(SceneObject& column, GameAssets& assets, UiAssets& ui, const MapGenerator::GameModeRecord& mode,
                 const Ui::Box& button, const ModeRowLayout& row) {
    // A mode whose record names no saved best gets no label.
    if (mode.bestScoreValue.empty()) return;
    auto* best = assets.Registry().Find<Packs::DataManager::SavedDataIntObject>(mode.bestScoreValue);
    // A value that is not in the registry, or is still zero, counts as no best yet, so no zero is
    // shown.
    if (!best || best->Value() <= 0) return;
    Platform::Text& label = Ui::MakeLabel(column, {"", row.bestTextSize, false, ui.Style().palette.muted},
                                          Ui::Box::At(button.anchorMin, button.position - Vector2{0, row.bestY},
                                                      {button.size.x, row.bestHeight}));
    Ui::Localize(label, "menu.modeBest", ui, {Packs::FormatGrouped(best->Value())});
}

// One button per mode record that names one, side by side in the records' order; each loads its
// mode's play scene.
void BuildModeButtons(SceneObject& column, GameAssets& assets, ScreenAssets& screens) {
    const ModeRowLayout& row = screens.Menu().Layout().modeRow;
    std::vector<const MapGenerator::GameModeRecord*> modes;
    for (const MapGenerator::GameModeRecord& mode : assets.Modes().All()) {
        if (!mode.menuButton.empty()) modes.push_back(&mode);
    }
    // Leaving here also keeps the division by the count below from meeting a zero.
    if (modes.empty()) return;
    const float count = static_cast<float>(modes.size());
    // There is one gap fewer than there are buttons. With a row of 1000, a gap of 20 and three
    // buttons, each is (1000 - 40) / 3 = 320 wide.
    const float width = (row.width - row.gap * (count - 1)) / count;
    auto& sceneLoader = screens.SceneLoader();
    std::vector<Ui::Box> boxes;
    for (size_t i = 0; i < modes.size(); ++i) {
        const MapGenerator::GameModeRecord& mode = *modes[i];
        // The button's middle, measured from the column's middle. With the numbers above the three
        // lie at -340, 0 and 340.
        const float x = -row.width / 2 + width / 2 + static_cast<float>(i) * (width + row.gap);
        boxes.push_back(Ui::Box::At({0.5f, 1}, {x, -row.y}, {width, 0}));
        Ui::ButtonParts button =
            Ui::MakeButton(column, {mode.menuButton, mode.titleKey, Ui::ButtonRole::Secondary, boxes.back()}, screens.Ui());
        // The mode is copied into the handler, so a click does not depend on the record still
        // being there.
        button.button->onClick.Bind([&sceneLoader, id = mode.mode] { sceneLoader.LoadGamePlayScene(id); });
    }
    // A second pass, so that all the buttons come before the bests among the column's children. It
    // relies on boxes and modes having the same order.
    for (size_t i = 0; i < modes.size(); ++i) AddModeBest(column, assets, screens.Ui(), *modes[i], boxes[i], row);
}

// The scrolling level grid between the modes and the play button.
void BuildLevelList(SceneObject& column, GameAssets& assets, ScreenAssets& screens, LevelsManager& levels) {
    const MenuLayout& layout = screens.Menu().Layout();
    const UiPalette& palette = screens.Ui().Style().palette;
    Packs::LazyLoadView::VerticalGridViewConfig& grid = screens.Menu().LevelGrid();
    // The grid decides the width, and both the window and its content take it over, so the cells
    // fit without sideways scrolling.
    const float width = grid.GetSize(0).x;

    // Stretched over the column's height less a margin at each end. With listTop 400 and
    // listBottom 200 in a column 1920 high, the window is 1920 - 600 = 1320 high and its middle
    // moves by (200 - 400) / 2 = -100, which leaves 400 free above and 200 below.
    Platform::Image& window = Ui::MakePanel(column, "LevelList",
                                            {{0.5f, 0}, {0.5f, 1}, {0, (layout.listBottom - layout.listTop) / 2},
                                             {width, -(layout.listTop + layout.listBottom)}},
                                            palette.board, layout.listCornerRadius);
    SceneObject& viewport = window.Owner();
    viewport.AddComponent<Platform::RectMask2D>();
    SceneObject& content = SceneObject::Create("Content", &viewport);
    // Anchored and pivoted at the top left, so that a change of height extends it downwards. It
    // starts with no height; the lazy list and LevelListUI get it below.
    auto& contentRect = Ui::Place(content, {{0, 1}, {0, 1}, {0, 0}, {width, 0}, {0, 1}});

    // Kept under the viewport, outside the content, and switched off so that the template itself
    // does not show as a level.
    SceneObject& itemTemplate = screens.Menu().LevelItem(assets, screens).Instantiate(&viewport);
    itemTemplate.SetActive(false);

    auto& list = viewport.AddComponent<Packs::LazyLoadView::LazyLoadView>();
    list.viewPort = viewport.GetComponent<Platform::RectTransform>();
    list.contentStore = &contentRect;
    list.listViewConfig.objTarget = &grid;
    list.itemTemplate.objTarget = itemTemplate.GetComponent<LevelItemUi>();

    auto& scroll = viewport.AddComponent<Platform::ScrollRect>();
    scroll.SetContent(&contentRect);
    scroll.SetMovementType(Platform::ScrollMovement::Clamped);
    scroll.SetScrollSensitivity(layout.spacing.y / 2);
    // The scroll rect moves the content but knows nothing of the lazy list, so the list has to be
    // told to update its view whenever the position changes.
    scroll.onValueChanged.Bind([&list](Vector2) { list.TriggerUpdateView(); });

    auto& levelList = viewport.AddComponent<LevelListUI>();
    levelList.levelIndex = assets.Game().levelIndex;
    levelList.levelResults = assets.Game().levelResults;
    levelList.grid = &grid;
    levelList.lazyLoadView = &list;
    levelList.scrollRect = &scroll;
    levelList.content = &contentRect;
    levelList.viewPort = viewport.GetComponent<Platform::RectTransform>();
    levelList.levelsManager = &levels;
    // One stop for Tab, moved in by the arrows cell by cell.
    viewport.AddComponent<Packs::Popup::KeyboardGroup>().grid = &levelList;
}

// Scores of finished levels fill it; passing a mark offers its diamonds.
void BuildRewardBar(SceneObject& column, GameAssets& assets, ScreenAssets& screens) {
    UiAssets& ui = screens.Ui();
    const UiPalette& palette = ui.Style().palette;
    const RewardBarLayout& l = screens.Menu().Layout().rewardBar;
    SceneObject& area = SceneObject::Create("RewardBar", &column);
    Ui::Place(area, Ui::Box::At({0.5f, 1}, {0, -l.y}, l.size));
    // Off while it is wired, so that the view does not wake with empty fields. BuildMainMenu
    // switches it on at its end, and leaves it off when the menu is only passed through.
    area.SetActive(false);
    Ui::MakeTextLabel(area, "rewardBar.title", {"", l.titleTextSize, false, palette.muted, Platform::TextAlign::Left}, ui,
                      {{0, 1}, {0, 1}, {0, -l.titleY}, l.titleSize, {0, 0.5f}});
    Platform::Image& track =
        Ui::MakePanel(area, "Track", {{0, 0}, {1, 0}, {0, l.trackY}, {-l.trackInset, l.trackHeight}}, palette.line, l.cornerRadius);
    Platform::Image& fill = Ui::MakePanel(track.Owner(), "Fill", Ui::Box::Fill(), palette.accent, l.cornerRadius);
    fill.SetRaycastTarget(false);
    auto& bar = track.Owner().AddComponent<UIProgressBar>();
    bar.outer = track.Owner().GetComponent<Platform::RectTransform>();
    bar.inner = fill.Owner().GetComponent<Platform::RectTransform>();

    SceneObject& markTemplate = screens.Menu().RewardMark(ui).Instantiate(&track.Owner());
    // Dereferenced without a check: the mark prefab must carry a RewardLabelView.
    auto& label = *markTemplate.GetComponent<RewardProgressView::RewardLabelView>();

    auto& view = area.AddComponent<RewardProgressView::RewardProgressView>();
    view.animSpeed = screens.Rewards().Economy().rewardAnimSpeed;
    // Both scores are looked up by name, so these strings must match the names in the registry.
    view.oldScore = assets.Registry().Find<Packs::DataManager::SavedDataIntObject>("RewardOldScore");
    view.newScore = assets.Registry().Find<Packs::DataManager::SavedDataIntObject>("RewardNewScore");
    view.rewardProgressConfig = &screens.Rewards().RewardProgress();
    view.progressRect = track.Owner().GetComponent<Platform::RectTransform>();
    view.rewardLabelViewTemplate = &label;
    // The view reports how full it is and the bar draws it. Both hang under the same area, so the
    // reference lasts as long as the view.
    view.actionSetPerfect.Bind([&bar](float fill) { bar.SetPercent(fill); });
    auto& helper = screens.Rewards().DiamondReward();
    view.onGotReward.Bind([&helper](const RewardProgressView::RewardData& reward) { helper.TriggerReceiveDiamond(reward); });
}

// The missions and the ball shop: their popups, and their two buttons under the modes. A claimed
// mission's diamonds are paid through the diamond reward popup, like the reward bar's.
void AddMissionsAndShop(MenuContext& menu, SceneObject& column) {
    const ProgressionRowLayout& l = menu.screens.Menu().Layout().progressionRow;
    GameAssets& assets = menu.game;
    UiAssets& ui = menu.screens.Ui();
    // Made before the popup and the buttons, because the missions button below needs it.
    Packs::Mission::MissionManager& missions = AddMissionManager(menu.scene, assets, ui);
    ProgressionScreenHooks hooks;
    hooks.checkpoint = [] { Packs::DataManager::DataManager::RequestCheckpoint(); };
    auto& helper = menu.screens.Rewards().DiamondReward();
    // Claims go to the same helper as the reward bar's. The hooks are filled in before the two
    // popups are built, since both are given them.
    hooks.payReward = [&helper](int diamonds) { helper.TriggerReceiveDiamond(diamonds); };
    Packs::Mission::PopupMission& missionPopup = BuildMissionPopup(menu.popupManagerObject, assets, ui, hooks);
    auto& shop = BuildShopPopup(menu.popupManagerObject, assets, ui, hooks);
    SceneObject& row = SceneObject::Create("Progression", &column);
    Ui::Place(row, Ui::Box::At({0.5f, 1}, {0, -l.y}, l.size));
    row.AddComponent<Packs::Popup::KeyboardGroup>();
    AddMissionsButton(row, {-l.buttonX, 0}, missionPopup, missions, ui);
    AddShopButton(row, {l.buttonX, 0}, shop, ui);
}

}  // namespace

// Outside the unnamed namespaces because menu extensions in other files call it too. Buttons stand
// in the row in the order of the calls. The slot is what the row's layout group places; its
// preferred width keeps the spacing even whatever the button's size.
Ui::ButtonParts AddMenuRowButton(MenuContext& menu, const std::string& name, ShapeKind icon, const std::string& captionKey) {
    const ButtonRowLayout& l = menu.screens.Menu().Layout().buttonRow;
    SceneObject& slot = SceneObject::Create(name + "Slot", &menu.buttonRow);
    Ui::Place(slot, Ui::Box::At({0, 0.5f}, {0, 0}, {l.slotWidth, l.height}));
    slot.AddComponent<Platform::LayoutElement>().SetPreferredWidth(l.slotWidth);
    // The button hangs from the slot's top edge. With a slot 160 high and a button of 110, its
    // middle is 55 below the top and 50 remain beneath it.
    return Ui::MakeIconButton(slot, name, icon, Ui::Box::At({0.5f, 1}, {0, -l.buttonSize / 2}, {l.buttonSize, l.buttonSize}),
                              menu.screens.Ui(), captionKey);
}

namespace {

void AddStartupAndCamera(Platform::Scene& scene, ScreenAssets& screens) {
    auto& startup = SceneObject::CreateIn(scene, "StartupConfig").AddComponent<Packs::StartupConfig::StartupConfig>();
    startup.targetFrameRate = 60;
    startup.logEnabled = Platform::Log::IsEnabled();  // --log-off holds
    // Ads are started from onInit, so building the scene does not start them itself.
    startup.onInit.emplace_back().Bind([&services = screens.Services()] { services.StartAds(); });

    auto& cameraObject = SceneObject::CreateIn(scene, "Main Camera");
    cameraObject.GetTransform().SetPosition({0, 0, -10});
    auto& camera = cameraObject.AddComponent<Platform::Camera>();
    camera.SetOrthographicSize(9.6f);
    camera.SetBackgroundColor(screens.Ui().Style().palette.background);
    Platform::Camera::SetMain(&camera);
}

// A saved running game of the level to play is resumed at once, before anything shows.
LevelsManager& AddLevelsManager(Platform::Scene& scene, GameAssets& assets, ScreenAssets& screens, bool& leaving) {
    auto& levelsObject = SceneObject::CreateIn(scene, "LevelsManager");
    // Off until its fields are set, so that it wakes with all of them in place. The order below
    // matters: fields first, then WillAutoPlay, and activation last, as waking may already leave
    // the scene.
    levelsObject.SetActive(false);
    auto& levels = levelsObject.AddComponent<LevelsManager>();
    levels.mapStore = &assets.Maps();
    levels.levelIndex = assets.Game().levelIndex;
    levels.gameStageDataObject = assets.Game().savedGameStage;
    levels.sceneLoadManager = &screens.SceneLoader();
    levels.levelResults = assets.Game().levelResults;
    // Asked now: the scene wakes only once it is built, and the resume then leaves it at once.
    leaving = levels.WillAutoPlay();
    levelsObject.SetActive(true);
    return levels;
}

// The title and the diamonds; returns the diamond counter.
SceneObject& BuildTopBar(SceneObject& column, GameAssets& assets, UiAssets& ui, const MenuTopBarLayout& top) {
    const UiPalette& palette = ui.Style().palette;
    Ui::MakeTextLabel(column, "menu.title", {"", top.titleTextSize, true, palette.text, Platform::TextAlign::Left}, ui,
                      {{0, 1}, {0, 1}, {top.titleX, -top.height / 2}, top.titleSize, {0, 0.5f}});
    // Returned because BuildMainMenu looks in it for the gem that flying diamonds head for.
    return Ui::MakeDiamondCounter(column, {{1, 1}, {1, 1}, {-top.diamondsX, -top.height / 2}, top.diamondsSize, {1, 0.5f}},
                                  assets, ui);
}

// The level to play, big, under the list.
Platform::Button& BuildPlayButton(SceneObject& column, GameAssets& assets, ScreenAssets& screens, const LevelsManager& levels) {
    const PlayButtonLayout& l = screens.Menu().Layout().playButton;
    // Read once, at building, and used for both the caption and the click, so the two agree.
    // Levels count from zero: level 0 reads as 1 on the button.
    const int level = levels.LevelToPlay();
    auto* levelIndex = assets.Game().levelIndex;
    auto& sceneLoader = screens.SceneLoader();
    Ui::ButtonParts play = Ui::MakeButton(
        column, {"Play", "menu.playLevel", Ui::ButtonRole::Primary, Ui::Box::At({0.5f, 0}, {0, l.y}, {l.width, 0})}, screens.Ui());
    play.captionText->SetArguments({std::to_string(level + 1)});
    play.button->onClick.Bind([levelIndex, level, &sceneLoader] {
        // The chosen level has to be stored before the load, which is told only the mode.
        if (levelIndex) levelIndex->SetValue(level);
        sceneLoader.LoadGamePlayScene(MapGenerator::GameMode::Normal);
    });
    return *play.button;
}

// The bottom row of round buttons, laid side by side in the middle.
SceneObject& BuildButtonRow(SceneObject& column, const ButtonRowLayout& l) {
    SceneObject& row = SceneObject::Create("ButtonRow", &column);
    // As wide as the column less the inset. The layout group centres whatever slots it holds, so a
    // button added by an extension shifts the others and needs no position of its own.
    Ui::Place(row, {{0, 0}, {1, 0}, {0, l.y}, {-l.inset, l.height}});
    auto& rowLayout = row.AddComponent<Platform::HorizontalLayoutGroup>();
    rowLayout.SetChildAlignment(Platform::TextAnchor::MiddleCenter);
    rowLayout.SetSpacing(l.spacing);
    row.AddComponent<Packs::Popup::KeyboardGroup>();
    return row;
}

// Settings and help first, the other screens' buttons after them.
void AddRowButtons(MenuContext& menu, const MenuPopups& popups) {
    // The popup's pointer is copied out of popups, which is a local of BuildMainMenu and gone by
    // the time of a click. The help button does the same.
    AddMenuRowButton(menu, "Settings", ShapeKind::Settings, "settings.button")
        .button->onClick.Bind([settings = popups.settings] { settings->Open(); });
    AddMenuRowButton(menu, "Help", ShapeKind::Info, "help.button")
        .button->onClick.Bind([help = popups.help] { help->Open(); });
    // The store link to the clipboard, this frame as a picture beside it.
    AddMenuRowButton(menu, "Share", ShapeKind::Share, "share.button")
        .button->onClick.Bind([&share = menu.screens.Services().Share()] { share.ShareWithScreenShoot(); });
}

// The day's bonus, paid and shown, and a reward the game was closed on before the player took it.
void AddDailyBonus(MenuContext& menu, const MenuPopups& popups, const Ui::RewardPopups& rewards, SceneObject* gem) {
    GameAssets& assets = menu.game;
    ScreenAssets& screens = menu.screens;
    auto& bonusObject = SceneObject::CreateIn(menu.scene, "DailyBonusManager");
    // Off while it is wired: the bonus may be paid as soon as the manager wakes, and onRewardPaid
    // must be bound by then or the popup would not open.
    bonusObject.SetActive(false);
    auto& bonus = bonusObject.AddComponent<DailyBonus::DailyBonusManager>();
    bonus.currentDiamond = Ui::Diamonds(assets);
    bonus.dataStore.objTarget = assets.Registry().Find<Platform::Object>("GameDataStorage");
    bonus.bonusDiamond = screens.Rewards().Economy().dailyBonus;
    // The amount is written before the popup opens, so it does not show an old text. A bonus of 50
    // reads "+50".
    bonus.onRewardPaid.Bind([daily = popups.daily, amount = popups.dailyAmount](int paid) {
        amount->SetContent("+" + Packs::FormatGrouped(paid));
        daily->Open();
    });
    // Without a counter gem there is nowhere to fly to, so nothing is bound. Otherwise the
    // diamonds fly when the popup closes, from its own gem if it has one.
    if (gem) {
        popups.daily->onClosed.Bind([from = popups.dailyGem, gem, &screens] {
            if (from) Ui::FlyDiamonds(*from, *gem, screens);
        });
    }
    bonusObject.SetActive(true);
    SceneObject::CreateIn(menu.scene, "DiamondRewardResume")
        .AddComponent<Popups::PopupGetDiamondReward::DiamondRewardResume>()
        .popup = rewards.diamond;
}

}  // namespace

// The order of the steps matters. The levels manager comes first because the list and the play
// button need it; the column precedes the popup manager, and that precedes the toast and fly
// layers, so that later ones lie over earlier ones on the canvas.
void BuildMainMenu(Platform::Scene& scene, GameAssets& assets, ScreenAssets& screens) {
    UiAssets& ui = screens.Ui();
    const MenuLayout& layout = screens.Menu().Layout();
    AddStartupAndCamera(scene, screens);
    bool leaving = false;
    // Also sets leaving, which goes into the MenuContext and decides at the end whether the bonus
    // and the reward bar start.
    LevelsManager& levels = AddLevelsManager(scene, assets, screens, leaving);

    SceneObject& canvas = Ui::MakeCanvas(scene, "Canvas", 10);
    // The menu's column keeps its width on a wide window.
    SceneObject& column = SceneObject::Create("Column", &canvas);
    // Stretched from top to bottom and centred, with 1080 as the least width: a layout width of
    // 900 gives 1080, one of 1200 stays 1200.
    Ui::Place(column, {{0.5f, 0}, {0.5f, 1}, {0, 0}, {std::max(layout.columnWidth, 1080.0f), 0}});
    SceneObject& diamonds = BuildTopBar(column, assets, ui, layout.topBar);
    BuildModeButtons(column, assets, screens);
    BuildRewardBar(column, assets, screens);
    BuildLevelList(column, assets, screens, levels);
    Platform::Button& play = BuildPlayButton(column, assets, screens, levels);
    SceneObject& row = BuildButtonRow(column, layout.buttonRow);

    Packs::Popup::PopupManager& manager = Ui::MakePopupManager(canvas, ui);
    SceneObject& managerObject = manager.Owner();
    MenuContext menu{scene, canvas, managerObject, row, assets, screens, leaving};
    MenuPopups popups = BuildMenuPopups(menu);
    // May be null when the counter has no such child; AddDailyBonus checks for that.
    SceneObject* gem = diamonds.FindChild("Diamond");
    Ui::RewardPopups rewards = Ui::MakeRewardPopups(managerObject, assets, screens, gem);
    AddRowButtons(menu, popups);
    AddMissionsAndShop(menu, column);
    // Run after the built-in buttons, so extension buttons follow them in the row, and before the
    // manager is switched on, so their popups are in place when it wakes.
    for (const MenuExtension& extension : screens.Menu().Extensions()) extension(menu);

    Ui::MakeToastLayer(canvas, ui);
    Ui::MakeIconFlyLayer(canvas, screens);
    // Switched on once the popups of the menu and its extensions are all under it.
    managerObject.SetActive(true);

    // Escape closes the popup on top; with none up it asks whether to quit. Enter with nothing
    // focused plays the level to play.
    Packs::Popup::KeyboardFocus& focus = Ui::MakeKeyboardFocus(canvas, manager, &column, ui);
    focus.onBack.Bind([quit = popups.quit] { quit->Open(); });
    focus.screenDefault = &play;

    // Not while the menu is only passed through on the way back into a game, where the bonus
    // would be paid unseen (the next menu pays and shows it).
    if (leaving) return;
    AddDailyBonus(menu, popups, rewards, gem);
    // The other half of BuildRewardBar, which leaves the bar off. The early return above skips
    // this, so no reward is offered in a menu that is about to close.
    if (SceneObject* bar = column.FindChild("RewardBar")) bar->SetActive(true);
}

}  // namespace BrickVolley

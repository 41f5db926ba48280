// The menu scene's builder.
#include "scenes/MainMenuScene.h"

#include <algorithm>
#include <string>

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

constexpr float kTopBar = 160;
constexpr float kRowHeight = 150;  // the bottom row of round buttons
constexpr float kBestLine = 72;    // under the mode buttons: their best scores
constexpr float kRowButton = 104;
constexpr float kRowSlot = kRowButton + 84;  // wide enough that neighbouring captions never touch

// The scrolling level grid between the modes and the play button.
void BuildLevelList(SceneObject& column, GameAssets& assets, ScreenAssets& screens, LevelsManager& levels) {
    const MenuLayout& layout = screens.Menu().Layout();
    const UiPalette& palette = screens.Ui().Style().palette;
    Packs::LazyLoadView::VerticalGridViewConfig& grid = screens.Menu().LevelGrid();
    const float width = grid.GetSize(0).x;

    Platform::Image& window = Ui::MakePanel(column, "LevelList",
                                            {{0.5f, 0}, {0.5f, 1}, {0, (layout.listBottom - layout.listTop) / 2},
                                             {width, -(layout.listTop + layout.listBottom)}},
                                            palette.board, 32);
    SceneObject& viewport = window.Owner();
    viewport.AddComponent<Platform::RectMask2D>();
    SceneObject& content = SceneObject::Create("Content", &viewport);
    auto& contentRect = Ui::Place(content, {{0, 1}, {0, 1}, {0, 0}, {width, 0}, {0, 1}});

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
void BuildRewardBar(SceneObject& column, GameAssets& assets, ScreenAssets& screens, float top) {
    UiAssets& ui = screens.Ui();
    const UiPalette& palette = ui.Style().palette;
    SceneObject& area = SceneObject::Create("RewardBar", &column);
    Ui::Place(area, Ui::Box::At({0.5f, 1}, {0, -top - 60}, {900, 120}));
    area.SetActive(false);
    Ui::MakeTextLabel(area, "rewardBar.title", {"", 30, false, palette.muted, Platform::TextAlign::Left}, ui,
                      {{0, 1}, {0, 1}, {0, -20}, {500, 40}, {0, 0.5f}});
    Platform::Image& track = Ui::MakePanel(area, "Track", {{0, 0}, {1, 0}, {0, 30}, {-40, 20}}, palette.line, 10);
    Platform::Image& fill = Ui::MakePanel(track.Owner(), "Fill", Ui::Box::Fill(), palette.accent, 10);
    fill.SetRaycastTarget(false);
    auto& bar = track.Owner().AddComponent<UIProgressBar>();
    bar.outer = track.Owner().GetComponent<Platform::RectTransform>();
    bar.inner = fill.Owner().GetComponent<Platform::RectTransform>();

    SceneObject& markTemplate = screens.Menu().RewardMark(ui).Instantiate(&track.Owner());
    auto& label = *markTemplate.GetComponent<RewardProgressView::RewardLabelView>();

    auto& view = area.AddComponent<RewardProgressView::RewardProgressView>();
    view.animSpeed = screens.Rewards().Economy().rewardAnimSpeed;
    view.oldScore = assets.Registry().Find<Packs::DataManager::SavedDataIntObject>("RewardOldScore");
    view.newScore = assets.Registry().Find<Packs::DataManager::SavedDataIntObject>("RewardNewScore");
    view.rewardProgressConfig = &screens.Rewards().RewardProgress();
    view.progressRect = track.Owner().GetComponent<Platform::RectTransform>();
    view.rewardLabelViewTemplate = &label;
    view.actionSetPerfect.Bind([&bar](float fill) { bar.SetPercent(fill); });
    auto& helper = screens.Rewards().DiamondReward();
    view.onGotReward.Bind([&helper](const RewardProgressView::RewardData& reward) { helper.TriggerReceiveDiamond(reward); });
}

// The missions and the ball shop: their popups, and their two buttons under the modes. A claimed
// mission's diamonds are paid through the diamond reward popup, like the reward bar's.
void AddMissionsAndShop(MenuContext& menu, SceneObject& column, float y) {
    GameAssets& assets = menu.game;
    UiAssets& ui = menu.screens.Ui();
    Packs::Mission::MissionManager& missions = AddMissionManager(menu.scene, assets, ui);
    ProgressionScreenHooks hooks;
    hooks.checkpoint = [] { Packs::DataManager::DataManager::RequestCheckpoint(); };
    auto& helper = menu.screens.Rewards().DiamondReward();
    hooks.payReward = [&helper](int diamonds) { helper.TriggerReceiveDiamond(diamonds); };
    Packs::Mission::PopupMission& missionPopup = BuildMissionPopup(menu.popupManagerObject, assets, ui, hooks);
    auto& shop = BuildShopPopup(menu.popupManagerObject, assets, ui, hooks);
    SceneObject& row = SceneObject::Create("Progression", &column);
    Ui::Place(row, Ui::Box::At({0.5f, 1}, {0, -y}, {1000, 110}));
    row.AddComponent<Packs::Popup::KeyboardGroup>();
    AddMissionsButton(row, {-240, 0}, missionPopup, missions, ui);
    AddShopButton(row, {240, 0}, shop, ui);
}

}  // namespace

Ui::ButtonParts AddMenuRowButton(MenuContext& menu, const std::string& name, ShapeKind icon, const std::string& captionKey) {
    SceneObject& slot = SceneObject::Create(name + "Slot", &menu.buttonRow);
    Ui::Place(slot, Ui::Box::At({0, 0.5f}, {0, 0}, {kRowSlot, kRowHeight}));
    slot.AddComponent<Platform::LayoutElement>().SetPreferredWidth(kRowSlot);
    return Ui::MakeIconButton(slot, name, icon, Ui::Box::At({0.5f, 1}, {0, -kRowButton / 2}, {kRowButton, kRowButton}),
                              menu.screens.Ui(), captionKey);
}

void BuildMainMenu(Platform::Scene& scene, GameAssets& assets, ScreenAssets& screens) {
    UiAssets& ui = screens.Ui();
    const UiPalette& palette = ui.Style().palette;
    const MenuLayout& layout = screens.Menu().Layout();

    auto& startup = SceneObject::CreateIn(scene, "StartupConfig").AddComponent<Packs::StartupConfig::StartupConfig>();
    startup.targetFrameRate = 60;
    startup.logEnabled = Platform::Log::IsEnabled();  // --log-off holds
    startup.onInit.emplace_back().Bind([&services = screens.Services()] { services.StartAds(); });

    auto& cameraObject = SceneObject::CreateIn(scene, "Main Camera");
    cameraObject.GetTransform().SetPosition({0, 0, -10});
    auto& camera = cameraObject.AddComponent<Platform::Camera>();
    camera.SetOrthographicSize(9.6f);
    camera.SetBackgroundColor(palette.background);
    Platform::Camera::SetMain(&camera);

    // First: a saved running game of the level to play is resumed at once, before anything shows.
    auto& levelsObject = SceneObject::CreateIn(scene, "LevelsManager");
    levelsObject.SetActive(false);
    auto& levels = levelsObject.AddComponent<LevelsManager>();
    levels.mapStore = &assets.Maps();
    levels.levelIndex = assets.Game().levelIndex;
    levels.gameStageDataObject = assets.Game().savedGameStage;
    levels.sceneLoadManager = &screens.SceneLoader();
    levels.levelResults = assets.Game().levelResults;
    // Asked now: the scene wakes only once it is built, and the resume then leaves it at once.
    const bool leaving = levels.WillAutoPlay();
    levelsObject.SetActive(true);

    SceneObject& canvas = Ui::MakeCanvas(scene, "Canvas", 10);
    // The menu's column keeps its width on a wide window.
    SceneObject& column = SceneObject::Create("Column", &canvas);
    Ui::Place(column, {{0.5f, 0}, {0.5f, 1}, {0, 0}, {std::max(layout.columnWidth, 1080.0f), 0}});

    // Top bar: the title and the diamonds.
    Ui::MakeTextLabel(column, "menu.title", {"", 64, true, palette.text, Platform::TextAlign::Left}, ui,
                      {{0, 1}, {0, 1}, {60, -kTopBar / 2}, {600, 90}, {0, 0.5f}});
    SceneObject& diamonds = Ui::MakeDiamondCounter(column, {{1, 1}, {1, 1}, {-50, -kTopBar / 2}, {240, 84}, {1, 0.5f}}, assets, ui);

    // The other modes.
    auto& sceneLoader = screens.SceneLoader();
    const float modesY = -kTopBar - 80;
    Ui::ButtonParts endless = Ui::MakeButton(column, {"Endless", "mode.classic.title", Ui::ButtonRole::Secondary,
                                                      Ui::Box::At({0.5f, 1}, {-240, modesY}, {440, 0})}, ui);
    endless.button->onClick.Bind([&sceneLoader] { sceneLoader.LoadClassicGamePlayScene(); });
    Ui::ButtonParts hundred = Ui::MakeButton(column, {"Ball100", "mode.ball100.title", Ui::ButtonRole::Secondary,
                                                      Ui::Box::At({0.5f, 1}, {240, modesY}, {440, 0})}, ui);
    hundred.button->onClick.Bind([&sceneLoader] { sceneLoader.LoadBall100GamePlayScene(); });
    // Each mode's best under its button, on a line of its own above the missions and the shop.
    const auto addBest = [&](Tolvaris::GameComponents::MapGenerator::GameMode mode, float x) {
        const auto* record = assets.ModeRecord(mode);
        if (!record || record->bestScoreValue.empty()) return;
        auto* best = assets.Registry().Find<Packs::DataManager::SavedDataIntObject>(record->bestScoreValue);
        if (!best || best->Value() <= 0) return;
        Platform::Text& label = Ui::MakeLabel(column, {"", 28, false, palette.muted},
                                              Ui::Box::At({0.5f, 1}, {x, modesY - kBestLine}, {440, 36}));
        Ui::Localize(label, "menu.modeBest", ui, {Packs::FormatGrouped(best->Value())});
    };
    addBest(Tolvaris::GameComponents::MapGenerator::GameMode::Classic, -240);
    addBest(Tolvaris::GameComponents::MapGenerator::GameMode::Ball100, 240);

    BuildRewardBar(column, assets, screens, -modesY + 190 + kBestLine);
    BuildLevelList(column, assets, screens, levels);

    // The level to play, big, under the list.
    const int level = levels.LevelToPlay();
    auto* levelIndex = assets.Game().levelIndex;
    Ui::ButtonParts play = Ui::MakeButton(column, {"Play", "menu.playLevel", Ui::ButtonRole::Primary,
                                                   Ui::Box::At({0.5f, 0}, {0, kRowHeight + 150}, {680, 0})}, ui);
    play.captionText->SetArguments({std::to_string(level + 1)});
    play.button->onClick.Bind([levelIndex, level, &sceneLoader] {
        if (levelIndex) levelIndex->SetValue(level);
        sceneLoader.LoadNormalGamePlayScene();
    });

    // The bottom row: settings and help here, the other screens' buttons after them.
    SceneObject& row = SceneObject::Create("ButtonRow", &column);
    Ui::Place(row, {{0, 0}, {1, 0}, {0, kRowHeight / 2 + 30}, {-80, kRowHeight}});
    auto& rowLayout = row.AddComponent<Platform::HorizontalLayoutGroup>();
    rowLayout.SetChildAlignment(Platform::TextAnchor::MiddleCenter);
    rowLayout.SetSpacing(12);
    row.AddComponent<Packs::Popup::KeyboardGroup>();

    Packs::Popup::PopupManager& manager = Ui::MakePopupManager(canvas, ui);
    SceneObject& managerObject = manager.Owner();
    MenuContext menu{scene, canvas, managerObject, row, assets, screens, leaving};
    MenuPopups popups = BuildMenuPopups(menu);
    SceneObject* gem = diamonds.FindChild("Diamond");
    Ui::RewardPopups rewards = Ui::MakeRewardPopups(managerObject, assets, screens, gem);
    AddMenuRowButton(menu, "Settings", ShapeKind::Settings, "settings.button")
        .button->onClick.Bind([settings = popups.settings] { settings->Open(); });
    AddMenuRowButton(menu, "Help", ShapeKind::Info, "help.button")
        .button->onClick.Bind([help = popups.help] { help->Open(); });
    // The store link to the clipboard, this frame as a picture beside it.
    AddMenuRowButton(menu, "Share", ShapeKind::Share, "share.button")
        .button->onClick.Bind([&share = screens.Services().Share()] { share.ShareWithScreenShoot(); });
    AddMissionsAndShop(menu, column, -modesY + 124 + kBestLine);
    for (const MenuExtension& extension : screens.Menu().Extensions()) extension(menu);

    Ui::MakeToastLayer(canvas, ui);
    Ui::MakeIconFlyLayer(canvas, screens);
    managerObject.SetActive(true);

    // Escape closes the popup on top; with none up it asks whether to quit. Enter with nothing
    // focused plays the level to play.
    Packs::Popup::KeyboardFocus& focus = Ui::MakeKeyboardFocus(canvas, manager, &column, ui);
    focus.onBack.Bind([quit = popups.quit] { quit->Open(); });
    focus.screenDefault = play.button;

    // The day's bonus, shown; not while the menu is only passed through on the way back into a game,
    // where it would be paid unseen (the next menu pays and shows it).
    if (leaving) return;
    auto& bonusObject = SceneObject::CreateIn(scene, "DailyBonusManager");
    bonusObject.SetActive(false);
    auto& bonus = bonusObject.AddComponent<DailyBonus::DailyBonusManager>();
    bonus.currentDiamond = Ui::Diamonds(assets);
    bonus.dataStore.objTarget = assets.Registry().Find<Platform::Object>("GameDataStorage");
    bonus.bonusDiamond = screens.Rewards().Economy().dailyBonus;
    bonus.onRewardPaid.Bind([daily = popups.daily, amount = popups.dailyAmount](int paid) {
        amount->SetContent("+" + Packs::FormatGrouped(paid));
        daily->Open();
    });
    if (gem) {
        popups.daily->onClosed.Bind([from = popups.dailyGem, gem, &screens] {
            if (from) Ui::FlyDiamonds(*from, *gem, screens);
        });
    }
    bonusObject.SetActive(true);
    // A reward the game was closed on before the player took it.
    SceneObject::CreateIn(scene, "DiamondRewardResume")
        .AddComponent<Popups::PopupGetDiamondReward::DiamondRewardResume>()
        .popup = rewards.diamond;
    if (SceneObject* bar = column.FindChild("RewardBar")) bar->SetActive(true);
}

}  // namespace BrickVolley

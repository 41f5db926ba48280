// The menu scene's builder.
#include "scenes/MainMenuScene.h"

#include <algorithm>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/ProceduralSprites.h"
#include "data/DataManager.h"
#include "scenes/GameAssets.h"
#include "scenes/ProgressionScreens.h"
#include "scenes/ScreenAssets.h"
#include "scenes/UiBuilders.h"
#include "services/StartupConfig.h"

namespace BrickVolley {

using Platform::SceneObject;
namespace Ui = UiBuild;

namespace {
// The level the play button opens: the first one not passed yet, or the one whose game was left
// running.
int NextLevelToPlay(GameAssets& assets) {
    const GameValues& values = assets.Game();
    int next = values.levelResults ? values.levelResults->BiggestLevelIndexPassed() + 1 : 0;
    if (values.savedGameStage) {
        if (const auto saved = values.savedGameStage->Value(); saved && saved->levelIndex >= 0) next = saved->levelIndex;
    }
    return std::clamp(next, 0, std::max(0, assets.Maps().MapCount() - 1));
}
// The missions and the ball shop: their popups and the two buttons under the mode buttons.
void AddProgressionScreens(Platform::Scene& scene, SceneObject& canvas, GameAssets& assets, UiAssets& ui) {
    Packs::Mission::MissionManager& missions = AddMissionManager(scene, assets, ui);
    Packs::Popup::PopupManager& manager = Ui::MakePopupManager(canvas, ui);
    ProgressionScreenHooks hooks;
    hooks.checkpoint = [] { Packs::DataManager::DataManager::RequestCheckpoint(); };
    Packs::Mission::PopupMission& missionPopup = BuildMissionPopup(manager.Owner(), assets, ui, hooks);
    auto& shop = BuildShopPopup(manager.Owner(), assets, ui, hooks);
    AddMissionsButton(canvas, {-175, -570}, missionPopup, missions, assets, ui);
    AddShopButton(canvas, {175, -570}, shop, assets, ui);
    manager.Owner().SetAsLastSibling();  // popups over the buttons
    manager.Owner().SetActive(true);
}
}  // namespace

void BuildMainMenu(Platform::Scene& scene, GameAssets& assets, ScreenAssets& screens) {
    UiAssets& ui = screens.Ui();
    const UiPalette& palette = ui.Style().palette;

    auto& startup = SceneObject::CreateIn(scene, "StartupConfig").AddComponent<Packs::StartupConfig::StartupConfig>();
    startup.targetFrameRate = 60;
    startup.logEnabled = Platform::Log::IsEnabled();  // --log-off holds

    auto& cameraObject = SceneObject::CreateIn(scene, "Main Camera");
    cameraObject.GetTransform().SetPosition({0, 0, -10});
    auto& camera = cameraObject.AddComponent<Platform::Camera>();
    camera.SetOrthographicSize(9.6f);
    camera.SetBackgroundColor(palette.background);
    Platform::Camera::SetMain(&camera);

    SceneObject& canvas = Ui::MakeCanvas(scene, "Canvas", 10);
    // A few blocks of the game's colours as the title's backdrop.
    const Platform::Color colors[] = {palette.primary, palette.violet, palette.pink,
                                      palette.accent};
    for (int i = 0; i < 7; ++i) {
        auto& block = Ui::MakePanel(canvas, "Block" + std::to_string(i),
                                    Ui::Box::At({0.5f, 1}, {(i - 3) * 128.0f, -330.0f - (i % 2) * 60.0f}, {112, 112}),
                                    colors[i % 4], 22);
        block.SetRaycastTarget(false);
        Ui::MakeLabel(block.Owner(), {std::to_string(3 + i * 7 % 23), 44, true, palette.board});
    }
    Ui::MakeTextLabel(canvas, "menu.title", {"", 108, true, palette.text}, ui, Ui::Box::At({0.5f, 1}, {0, -580}, {1000, 140}));
    Ui::MakeTextLabel(canvas, "menu.tagline", {"", 40, false, palette.muted}, ui,
                      Ui::Box::At({0.5f, 1}, {0, -680}, {1000, 60}));

    auto& levelIndex = *assets.Game().levelIndex;
    auto& sceneLoader = screens.SceneLoader();
    const int next = NextLevelToPlay(assets);
    Ui::ButtonParts play = Ui::MakeButton(canvas, {"Play", "menu.playLevel", Ui::ButtonRole::Primary,
                                                   Ui::Box::At({0.5f, 0.5f}, {0, -120}, {680, 0})},
                                          ui);
    play.captionText->SetArguments({std::to_string(next + 1)});
    play.button->OnClick.Subscribe([&levelIndex, &sceneLoader, next] {
        levelIndex.SetValue(next);
        sceneLoader.LoadNormalGamePlayScene();
    });
    Ui::ButtonParts endless = Ui::MakeButton(
        canvas, {"Endless", "mode.classic.title", Ui::ButtonRole::Secondary, Ui::Box::At({0.5f, 0.5f}, {0, -290}, {680, 0})}, ui);
    endless.button->OnClick.Subscribe([&sceneLoader] { sceneLoader.LoadClassicGamePlayScene(); });
    Ui::ButtonParts hundred = Ui::MakeButton(
        canvas, {"Ball100", "mode.ball100.title", Ui::ButtonRole::Secondary, Ui::Box::At({0.5f, 0.5f}, {0, -430}, {680, 0})}, ui);
    hundred.button->OnClick.Subscribe([&sceneLoader] { sceneLoader.LoadBall100GamePlayScene(); });

    if (auto* best = assets.Game().bestScore) {
        Platform::Text& label = Ui::MakeLabel(canvas, {"", 34, false, palette.muted}, Ui::Box::At({0.5f, 0}, {0, 200}, {900, 50}));
        Ui::Localize(label, "menu.endlessBest", ui, {std::to_string(best->Value())});
    }
    AddProgressionScreens(scene, canvas, assets, ui);
    Ui::MakeToastLayer(canvas, ui);
}

}  // namespace BrickVolley

// The scene builders: each creates its objects, sets their fields and wires their events.
#include "scenes/SceneCatalog.h"

#include "data/DataManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "scenes/ProceduralSprites.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/ContentSizeFitter.h"
#include "platform/widgets/EventSystem.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/LayoutGroup.h"
#include "platform/widgets/RectMask2D.h"
#include "platform/widgets/ScrollRect.h"
#include "platform/widgets/Slider.h"
#include "platform/widgets/Text.h"
#include "scenes/AdPlacements.h"
#include "scenes/GameAssets.h"
#include "scenes/GameScreens.h"
#include "scenes/LeaderboardPopup.h"
#include "scenes/MainMenuScene.h"
#include "scenes/MoreGamesPopup.h"
#include "scenes/PlayScene.h"
#include "scenes/ProgressionWiring.h"
#include "scenes/SavedValueChecks.h"
#include "scenes/SceneServices.h"
#include "scenes/SceneSound.h"
#include "scenes/ScreenAssets.h"
#include "scenes/UiDemoScene.h"

namespace BrickVolley {

namespace {
// The first scene's data manager loads every storage and saves them on pause and at quit.
void AddDataManager(Platform::Scene& scene, GameAssets& assets) {
    // The object made below survives scene loads, so later scenes find it here and add no second
    // manager for the same storages.
    if (Platform::Engine::Current().FindObjectOfType<Packs::DataManager::DataManager>()) return;
    auto& object = Platform::SceneObject::CreateIn(scene, "DataManager");
    auto& manager = object.AddComponent<Packs::DataManager::DataManager>();
    for (Platform::Object* storage : assets.Storages()) manager.dataSources.emplace_back(storage);
    // The check waits for the load, because only then do the values come from the save files.
    manager.callBackAfterLoadData.Bind([&assets] { CheckSavedValues(assets); });
    object.KeepAcrossLoads();
}

}  // namespace

// Builds a game that can run without its screens: sound, services and popups are left to the
// caller. Counting comes last because it subscribes to the game view that BuildPlayScene returns.
PlayScene BuildGameScene(Platform::Scene& scene, GameAssets& assets,
                         const Tolvaris::GameComponents::MapGenerator::GameModeRecord& mode) {
    AddDataManager(scene, assets);
    AddAnalytics(scene, assets);
    PlayScene play = BuildPlayScene(scene, assets, mode);
    AddMissionCounting(play, assets, mode);
    AddWinCounting(play, assets, mode);
    return play;
}

// Stores builders that run when their scene is loaded, so the lambdas hold references to the
// assets. The three calls made directly here stay out of the builders; inside one, the service
// events would be wired again on each load.
void RegisterScenes(Platform::Engine& engine, GameAssets& assets, ScreenAssets& screens) {
    WireServiceEvents(assets, screens.Services(), screens.Ui());
    AddLeaderboardToMenu(screens.Menu(), assets.Online());
    AddMoreGamesToMenu(screens.Menu(), assets.Online());
    engine.RegisterScene(kMainSceneName, [&assets, &screens](Platform::Scene& scene) {
        // On a return to the menu, this call and the next find their kept objects and add nothing.
        AddDataManager(scene, assets);
        AddAnalytics(scene, assets);
        AddSceneSound(scene, assets, screens);
        AddSceneServices(scene, assets, screens.Services(), false);  // the menu's start-up hooks start the ads
        BuildMainMenu(scene, assets, screens);
        AddMenuBanner(scene, screens.Services());
    });
    // A scene per mode record; the record outlives the engine with the assets.
    for (const auto& record : assets.Modes().All()) {
        // The loader takes the scene name from the same record that registers the scene below, so
        // the two cannot differ.
        screens.SceneLoader().gamePlayScenes[record.mode] = record.scene;
        // mode refers to the record inside the assets, not to a copy, so the list of records must
        // not change while the builder is registered.
        engine.RegisterScene(record.scene, [&assets, &screens, &mode = record](Platform::Scene& scene) {
            PlayScene play = BuildGameScene(scene, assets, mode);
            AddSceneSound(scene, assets, screens);
            AddSceneServices(scene, assets, screens.Services(), true);
            HideBannerInPlay(screens.Services());
            // Needs the field and the game view in play, so it can only follow BuildGameScene.
            AddPlaySounds(play, screens);
            BuildGameScreens(scene, play, assets, screens, mode);
        });
    }
    engine.RegisterScene("UiDemo", BuildUiDemo);
}

}  // namespace BrickVolley

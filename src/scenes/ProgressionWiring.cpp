// The analytics start-up object, and what a game counts: missions, wins, the reward bar.
#include "scenes/ProgressionWiring.h"

#include <optional>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "scenes/GameAssets.h"
#include "scenes/PlayScene.h"
#include "services/AnalyticsInitialization.h"

namespace BrickVolley {

using Packs::Mission::MissionType;

// Connects a run's events to analytics and saved progress. AddAnalytics leaves one object that
// survives scene loads and calls the controller's Setup when initialization reports back. The two
// counting functions subscribe to the game view of a play scene that is already built, and do
// nothing without one. Their handlers hold pointers into the assets, which therefore have to
// outlive the scene.
void AddAnalytics(Platform::Scene& scene, GameAssets& assets) {
    if (Platform::Engine::Current().FindObjectOfType<Packs::Analytics::AnalyticsInitialization>()) return;
    auto& object = Platform::SceneObject::CreateIn(scene, "AnalyticsInitialization");
    auto& init = object.AddComponent<Packs::Analytics::AnalyticsInitialization>();
    Packs::Analytics::AnalyticController* controller = &assets.Progression().Analytics();
    init.onInitialized.Bind([controller] { controller->Setup(); });
    object.KeepAcrossLoads();
}

void AddMissionCounting(PlayScene& play, GameAssets& assets, const Tolvaris::GameComponents::MapGenerator::GameModeRecord& mode) {
    if (!play.gameView) return;
    ProgressionAssets* progression = &assets.Progression();
    std::optional<MissionType> started;
    // use_item has to stay the last mission kind, with the values running from 0 without gaps; a
    // kind placed after it would not be found here.
    for (int value = 0; value <= static_cast<int>(MissionType::use_item) && !started; ++value) {
        if (Packs::Mission::MissionTypeName(static_cast<MissionType>(value)) == mode.startMission)
            started = static_cast<MissionType>(value);
    }
    if (started) play.gameView->OnGameStart.Subscribe([progression, kind = *started] { progression->Count(kind); });
    else Platform::Log::Error("Configuration: modes.json: " + mode.name + ": no mission kind is named " + mode.startMission);
    if (!mode.recordsLevelResults) return;
    auto* stars = assets.Game().star;
    play.gameView->OnWin.Subscribe([progression, stars] {
        progression->Count(MissionType::play_turn_mode);
        // The stars are read when the win fires: a win with 3 stars adds 1 to the first kind and 3
        // to the second.
        if (stars) progression->Count(MissionType::get_turn_mode_star, stars->Value());
    });
}

void AddWinCounting(PlayScene& play, GameAssets& assets, const Tolvaris::GameComponents::MapGenerator::GameModeRecord& mode) {
    if (!play.gameView) return;
    // After the win's own actions, which show the result before these counts move.
    if (auto* wins = assets.Registry().Find<Packs::DataManager::SavedDataIntObject>("WinCount"))
        play.gameView->OnWin.Subscribe([wins] { wins->AddInt(1); });
    // WinCount rises in modes of both sorts, but only one that records level results adds its
    // score to the reward bar.
    if (!mode.recordsLevelResults) return;
    auto* rewardScore = assets.Registry().Find<Packs::DataManager::SavedDataIntObject>("RewardNewScore");
    auto* score = assets.Game().score;
    if (rewardScore && score) play.gameView->OnWin.Subscribe([rewardScore, score] { rewardScore->AddInt(score->Value()); });
}

}  // namespace BrickVolley

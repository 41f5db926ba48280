// The analytics start-up object and the games' mission counts.
#include "scenes/ProgressionWiring.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "scenes/GameAssets.h"
#include "scenes/PlayScene.h"
#include "services/AnalyticsInitialization.h"

namespace BrickVolley {

using Packs::Mission::MissionType;
using Tolvaris::GameComponents::MapGenerator::GameMode;

void AddAnalytics(Platform::Scene& scene, GameAssets& assets) {
    if (Platform::Engine::Current().FindObjectOfType<Packs::Analytics::AnalyticsInitialization>()) return;
    auto& object = Platform::SceneObject::CreateIn(scene, "AnalyticsInitialization");
    auto& init = object.AddComponent<Packs::Analytics::AnalyticsInitialization>();
    Packs::Analytics::AnalyticController* controller = &assets.Progression().Analytics();
    init.onInitialized.Bind([controller] { controller->Setup(); });
    object.KeepAcrossLoads();
}

void AddMissionCounting(PlayScene& play, GameAssets& assets, GameMode mode) {
    if (!play.gameView) return;
    ProgressionAssets* progression = &assets.Progression();
    const MissionType started = mode == GameMode::Classic   ? MissionType::enter_classic_mode
                                : mode == GameMode::Ball100 ? MissionType::enter_100_ball_mode
                                                            : MissionType::enter_the_state;
    play.gameView->OnGameStart.Subscribe([progression, started] { progression->Count(started); });
    if (mode != GameMode::Normal) return;
    auto* stars = assets.Game().star;
    play.gameView->OnWin.Subscribe([progression, stars] {
        progression->Count(MissionType::play_turn_mode);
        if (stars) progression->Count(MissionType::get_turn_mode_star, stars->Value());
    });
}

}  // namespace BrickVolley

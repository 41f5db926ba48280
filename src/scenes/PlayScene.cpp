// The play scenes' wiring.
#include "scenes/PlayScene.h"

#include "data/SavedObjectViews.h"
#include "play/BestScoreProcess.h"
#include "play/GameScoreProcess.h"

namespace BrickVolley {

using namespace Tolvaris::GameComponents;
using MapGenerator::GameMode;
using Platform::SceneObject;

const char* SceneNameOf(GameMode mode) {
    switch (mode) {
        case GameMode::Classic: return kClassicGamePlay;
        case GameMode::Ball100: return kBall100GamePlay;
        case GameMode::Normal: break;
    }
    return kNormalGamePlay;
}

namespace {
SceneObject& Child(SceneObject& parent, const char* name) { return SceneObject::Create(name, &parent); }

// The score of the game, the best score of the endless mode, and the star count that follows
// the score (drawn by the in-game display).
void AddScore(PlayScene& play, GameAssets& assets, GameMode mode) {
    const GameValues& values = assets.Game();
    const ScoreConfig& config = assets.Score();
    SceneObject& object = Child(*play.field.root, "Score");
    auto& score = object.AddComponent<GameScoreProcess::GameScoreProcess>();
    score.mapGenerator = play.field.mapGenerator;
    score.gameView = play.gameView;
    score.score = values.score;
    score.startScore = config.startScore;
    score.bonusStep = config.bonusStep;
    play.scoreProcess = &score;

    // One best score: the endless mode's, the one worth beating.
    if (mode == GameMode::Classic) {
        auto& best = object.AddComponent<BestScoreProcess::BestScoreProcess>();
        best.currentScore = values.score;
        best.bestScore = values.bestScore;
    }

    auto& progress = object.AddComponent<ScoreProgressView::ScoreProgressView>();
    for (float share : config.starShares) progress.starConfigs.push_back({share, nullptr});
    progress.scoreAnimSpeed = config.scoreAnimSpeed;
    progress.currentStar = values.star;
    play.scoreProgress = &progress;
    auto& maxScoreView = object.AddComponent<Packs::SavedIntObjectView::SavedIntObjectView>();
    maxScoreView.targets = {values.maxScore};
    maxScoreView.updateFirstIntCallBack.Bind([&progress](int32_t v) { progress.SetMaxScore(v); });
    auto& scoreView = object.AddComponent<Packs::SavedIntObjectView::SavedIntObjectView>();
    scoreView.targets = {values.score};
    scoreView.updateFirstIntCallBack.Bind([&progress](int32_t v) { progress.SetScore(v); });
}
}  // namespace

PlayScene BuildPlayScene(Platform::Scene& scene, GameAssets& assets, GameMode mode) {
    const FieldLayout& layout = assets.Layout();
    PlayScene play;
    MapGenerator::AbstractMapGeneratorProcess& process =
        mode == GameMode::Classic ? static_cast<MapGenerator::AbstractMapGeneratorProcess&>(assets.EndlessProcess())
                                  : assets.LevelProcess();
    play.field = BuildPlayField(scene, layout, assets.Field(), assets.Prefabs(), assets.Blocks(), process, &assets.GainHolder());
    SceneObject& root = *play.field.root;

    SceneObject& cameraObject = SceneObject::CreateIn(scene, "Main Camera");
    cameraObject.GetTransform().SetPosition({0, layout.TopY() / 2, -10});
    play.camera = &cameraObject.AddComponent<Platform::Camera>();
    play.camera->SetOrthographicSize((layout.TopY() + layout.minSpaceTop + layout.minSpaceBot) / 2);
    Platform::Camera::SetMain(play.camera);

    auto& mover = play.field.mapGenerator->Owner().AddComponent<MapMover::MapMover>();
    mover.blockViewConfig = &assets.Blocks().ViewConfig();
    mover.blockAttributeDefine = &assets.Blocks().AttributeDefine();
    mover.mapGenerator = play.field.mapGenerator;
    mover.blockStore = play.field.blockStore;
    mover.bottom = play.field.bottomLine;
    mover.top = play.field.topLine;
    mover.moveSpeed = layout.mapMoveSpeed;
    play.field.mapGenerator->mapMover = &mover;
    play.mapMover = &mover;

    SceneObject& aimObject = Child(root, "AimLine");
    auto& aim = aimObject.AddComponent<RayCastView::RayCastView>();
    const float half = layout.HalfWidth();
    aim.borderTop = &Child(aimObject, "BorderTop");
    aim.borderTop->GetTransform().SetPosition({0, layout.TopY(), 0});
    aim.borderBot = &Child(aimObject, "BorderBottom");
    aim.borderLeft = &Child(aimObject, "BorderLeft");
    aim.borderLeft->GetTransform().SetPosition({-half, 0, 0});
    aim.borderRight = &Child(aimObject, "BorderRight");
    aim.borderRight->GetTransform().SetPosition({half, 0, 0});
    aim.dotSpace = layout.dotSpace;
    aim.maxLength = layout.aimMaxLength;
    aim.ballRadius = layout.ballRadius;
    aim.rayCastDisPercentFactor = layout.rayCastDisPercentFactor;
    aim.dotView = assets.DotPrefab().Instantiate(&aimObject).GetComponent<RayCastView::DotView>();
    aim.bigDotView = assets.BigDotPrefab().Instantiate(&aimObject).GetComponent<RayCastView::DotView>();
    play.rayCastView = &aim;

    auto& speed = Child(root, "BallSpeed").AddComponent<BallMoveSpeedController::BallMoveSpeedController>();
    speed.canonView = play.field.canonView;
    speed.moveSpeed = assets.Field().ballSpeed;
    speed.minSpeed = layout.minSpeed;
    speed.maxSpeed = layout.maxSpeed;
    speed.increaseStep = layout.speedStep;
    speed.timeToIncrease = layout.timeToIncrease;
    play.speedControl = &speed;

    auto& game = Child(root, "GameView").AddComponent<GameView::GameView>();
    game.gameMode = mode;
    game.startBallCountConfig = &assets.StartBalls();
    game.gameViewInstance = &assets.GameViewHolder();
    game.mapGenerator = play.field.mapGenerator;
    game.mapMover = &mover;
    game.canonView = play.field.canonView;
    game.rayCastView = &aim;
    game.ballAddEffectGenerator = play.field.gainEffects;
    game.cameraView = play.camera;
    game.defaultBottomSpace = layout.defaultBottomSpace;
    game.maxAngle = layout.maxAngle;
    const GameValues& values = assets.Game();
    game.levelIndex = values.levelIndex;
    game.score = values.score;
    game.scoreInProgress = values.scoreInProgress;
    game.star = values.star;
    game.maxScore = values.maxScore;
    switch (mode) {
        case GameMode::Normal:
            game.winChecker = &assets.NormalWin();
            game.looseChecker = &assets.NormalLoose();
            break;
        case GameMode::Ball100:
            game.winChecker = &assets.Ball100Win();
            game.looseChecker = &assets.Ball100Loose();
            break;
        case GameMode::Classic:
            game.winChecker = &assets.ClassicWin();
            game.looseChecker = &assets.NormalLoose();
            break;
    }
    play.gameView = &game;
    AddScore(play, assets, mode);
    // Only a level's win is a level result: the other modes' index is not a level passed.
    if (mode == GameMode::Normal && values.levelResults) {
        game.actionOnWinWithLevelResult.Bind(
            [results = values.levelResults](const MapResultSavedObject::LevelResult& result) { results->SaveResult(result); });
    }
    return play;
}

}  // namespace BrickVolley

// The play scenes' wiring.
#include "scenes/PlayScene.h"

#include "data/SavedObjectViews.h"
#include "platform/render/Animator.h"
#include "platform/render/SpriteRenderer.h"
#include "play/BestScoreProcess.h"
#include "play/GameScoreProcess.h"
#include "scenes/FieldLookSprites.h"
#include "shooting/BallSpriteChangeHelper.h"

namespace BrickVolley {

using namespace Tolvaris::GameComponents;
using MapGenerator::GameModeRecord;
using Platform::SceneObject;

namespace {
// Assembles a complete play scene from a game mode record and the shared assets. BuildPlayScene
// makes the field first, then the camera, the map mover, the aim line and the speed control,
// because the game component takes pointers to most of them. The score and the warning come after
// the game, since both read play.gameView. The parts meet through those pointers, through shared
// saved values such as the score, and through callbacks that push changes into the views. Objects
// that must not start half wired are created switched off and switched on at the end of their
// wiring.
SceneObject& Child(SceneObject& parent, const char* name) { return SceneObject::Create(name, &parent); }

// An object whose components start only once it is wired and switched on.
SceneObject& Dormant(SceneObject& object) {
    // Hands back the object it was given, so a creation call can be wrapped in it and components
    // added to the result straight away.
    object.SetActive(false);
    return object;
}

// The camera keeps the whole board, the bars of the screens above and below it and a margin in
// view, on any screen shape.
void AddCamera(PlayScene& play, Platform::Scene& scene, const FieldLayout& layout) {
    SceneObject& object = Dormant(SceneObject::CreateIn(scene, "Main Camera"));
    // The board runs from y = 0 up to TopY, so half of TopY is its middle. The -10 on z sets the
    // camera back from the plane the board is built on.
    object.GetTransform().SetPosition({0, layout.TopY() / 2, -10});
    play.camera = &object.AddComponent<Platform::Camera>();
    play.camera->SetBackgroundColor(layout.look.palette.background);
    Platform::Camera::SetMain(play.camera);
    auto& fit = object.AddComponent<Packs::CameraFixAspect>();
    fit.cam = play.camera;
    // The height is the board plus the room for both bars. With TopY 10, 2 above and 3 below, the
    // camera has to show 15 units.
    fit.referenceTarget = {layout.look.viewWidth, layout.TopY() + layout.minSpaceTop + layout.minSpaceBot};
    fit.match = 0;
    auto& controller = object.AddComponent<CameraController::CameraController>();
    controller.cameraFixAspect = &fit;
    controller.boardCenter = play.field.boardCenter;
    controller.boardHeight = layout.TopY();
    controller.minSpaceTop = layout.minSpaceTop;
    controller.minSpaceBot = layout.minSpaceBot;
    auto& refit = object.AddComponent<CameraFitView>();
    // The refit component gets the same target and match as the fitter. They are copied from fit,
    // so a change to the fitter's values above reaches both.
    refit.fixAspect = &fit;
    refit.controller = &controller;
    refit.referenceTarget = fit.referenceTarget;
    refit.match = fit.match;
    object.SetActive(true);
    play.cameraFit = &fit;
    play.cameraController = &controller;
    const Platform::Vector2 view = fit.referenceTarget;
    // The rectangle starts below the board, at minus the bottom space. With TopY 10, 2 above and 3
    // below it runs from y = -3 to y = 12, centred on x = 0.
    play.viewArea = {-view.x / 2, -layout.minSpaceBot, view.x, view.y};
}

// The danger warning: a pulsing tint over the screen, stronger just above the bottom line.
void AddWarning(PlayScene& play, const GameAssets& assets) {
    const FieldLayout& layout = assets.Layout();
    const FieldLook& look = layout.look;
    SceneObject& object = Dormant(Child(*play.field.root, "Warning"));
    // Before the view: the pulse sets the colour, then the view hands it on in the same frame.
    auto& pulse = object.AddComponent<Platform::Animator>();
    auto& warning = object.AddComponent<WarningEffectView::WarningEffectView>();
    warning.color = look.palette.danger;
    warning.color.a = look.warningAlphaLow;
    // Each picture starts in the faint warning colour and is also listed in the view, which is how
    // later colour changes reach it. A renderer added without this helper would miss the pulse.
    auto image = [&](const char* name, const Platform::Sprite& sprite) -> Platform::SpriteRenderer& {
        auto& renderer = Child(object, name).AddComponent<Platform::SpriteRenderer>();
        renderer.SetSprite(&sprite);
        renderer.SetColor(warning.color);
        renderer.SetSortingOrder(FieldLook::kWarningOrder);
        warning.spriteRenderers.emplace_back(&renderer);
        return renderer;
    };
    auto& tint = image("Tint", FieldSprites::Plain());
    tint.Owner().AddComponent<ScreenCover>().renderers = {&tint};
    auto& glow = image("Glow", FieldSprites::Glow());
    glow.SetSize({2 * layout.HalfWidth(), look.warningGlowHeight});
    // Raising the glow by half its height puts the lower edge of a centred picture on the parent's
    // zero line, so it rises from the bottom of the board.
    glow.GetTransform().SetLocalPosition({0, look.warningGlowHeight / 2, 0});
    pulse.SetController(&assets.Prefabs().WarningPulse());
    // The game must already exist here, as its two warning events drive the view. The callbacks
    // hold a reference to the component itself, so they don't depend on this function's locals or
    // on play.
    play.gameView->onWarning.Bind([&warning] { warning.Show(); });
    play.gameView->onNotWarning.Bind([&warning] { warning.Hide(); });
    play.warning = &warning;
}

// The score of the game, the best score of the endless mode, and the star count that follows
// the score (drawn by the in-game display).
void AddScore(PlayScene& play, GameAssets& assets, const GameModeRecord& mode) {
    const GameValues& values = assets.Game();
    const ScoreConfig& config = assets.Score();
    SceneObject& object = Child(*play.field.root, "Score");
    auto& score = object.AddComponent<GameScoreProcess::GameScoreProcess>();
    score.mapGenerator = play.field.mapGenerator;
    score.gameView = play.gameView;
    // The process, the best score and the score view below are all given this same saved score
    // object, so they need no links to one another.
    score.score = values.score;
    score.startScore = config.startScore;
    score.bonusStep = config.bonusStep;
    play.scoreProcess = &score;

    // One best score, in the mode that keeps it: the one worth beating.
    if (!mode.bestScoreValue.empty()) {
        // A mode with an empty bestScoreValue gets no best score component at all.
        auto& best = object.AddComponent<BestScoreProcess::BestScoreProcess>();
        best.currentScore = values.score;
        best.bestScore = assets.Registry().Find<Packs::DataManager::SavedDataIntObject>(mode.bestScoreValue);
    }

    auto& progress = object.AddComponent<ScoreProgressView::ScoreProgressView>();
    // Each star is described only by its share here; the second member stays null because this
    // scene gives the view no object for it.
    for (float share : config.starShares) progress.starConfigs.push_back({share, nullptr});
    progress.scoreAnimSpeed = config.scoreAnimSpeed;
    progress.currentStar = values.star;
    play.scoreProgress = &progress;
    auto& maxScoreView = object.AddComponent<Packs::SavedIntObjectView::SavedIntObjectView>();
    maxScoreView.targets = {values.maxScore};
    // Two separate views feed the progress component, one for the maximum and one for the current
    // score, so either value can change without the other being sent again.
    maxScoreView.updateFirstIntCallBack.Bind([&progress](int32_t v) { progress.SetMaxScore(v); });
    auto& scoreView = object.AddComponent<Packs::SavedIntObjectView::SavedIntObjectView>();
    scoreView.targets = {values.score};
    scoreView.updateFirstIntCallBack.Bind([&progress](int32_t v) { progress.SetScore(v); });
}
}  // namespace

// Returns plain pointers to components that live on the scene's objects, so the result is usable
// only as long as those objects are.
PlayScene BuildPlayScene(Platform::Scene& scene, GameAssets& assets, const GameModeRecord& mode) {
    const FieldLayout& layout = assets.Layout();
    PlayScene play;
    // The cast gives both branches of the choice the common base type; two different process
    // classes would otherwise have no shared type to pick. The result is a reference, so nothing
    // is copied.
    MapGenerator::AbstractMapGeneratorProcess& process =
        mode.board == GameModeRecord::Board::EndlessRows
            ? static_cast<MapGenerator::AbstractMapGeneratorProcess&>(assets.EndlessProcess())
            : assets.LevelProcess();
    play.field = BuildPlayField(scene, layout, assets.Field(), assets.Prefabs(), assets.Blocks(), process, &assets.GainHolder());
    SceneObject& root = *play.field.root;

    AddCamera(play, scene, layout);

    // The mover sits on the map generator's own object, and the two point at each other: the mover
    // gets the generator here, and the generator gets the mover once its settings are filled in.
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
    // The side borders stand at plus and minus half the board's width; with a half width of 5 they
    // are at x = -5 and x = 5. The bottom border is given no position and stays where it was
    // created.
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
    // Both dots are fresh instances under the aim object, so changing them leaves the prefabs as
    // they were.
    aim.dotView = assets.Prefabs().Dot().Instantiate(&aimObject).GetComponent<RayCastView::DotView>();
    aim.bigDotView = assets.Prefabs().BigDot().Instantiate(&aimObject).GetComponent<RayCastView::DotView>();
    play.rayCastView = &aim;

    auto& speed = Child(root, "BallSpeed").AddComponent<BallMoveSpeedController::BallMoveSpeedController>();
    speed.canonView = play.field.canonView;
    speed.moveSpeed = assets.Field().ballSpeed;
    speed.minSpeed = layout.minSpeed;
    speed.maxSpeed = layout.maxSpeed;
    speed.increaseStep = layout.speedStep;
    speed.timeToIncrease = layout.timeToIncrease;
    play.speedControl = &speed;

    // Built after the camera, the mover and the aim line because it takes a pointer to each. Score
    // and warning below depend on play.gameView being set.
    auto& game = Child(root, "GameView").AddComponent<GameView::GameView>();
    game.gameMode = mode.mode;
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
    // The mode record names its win and loose checks, so a new mode can change its ending rules
    // without changes here.
    game.winChecker = assets.WinChecker(mode.winChecker);
    game.looseChecker = assets.LooseChecker(mode.looseChecker);
    play.gameView = &game;
    // The label is optional. When present it asks for the aim's x each time it calls the function,
    // so it follows the clamped direction instead of keeping a stale copy.
    if (BallCountLabel* count = play.field.ballCount) count->aimX = [&game] { return game.RayCastDirectionClamped().x; };
    // Blocks placed since the last glide keep whatever visibility they had; before the player
    // aims, every block above the top line is hidden again and every block below it shown.
    game.onReadyShoot.Bind([&mover] { mover.OnMapMove(); });
    AddScore(play, assets, mode);
    AddWarning(play, assets);
    // The block effects start over with every game.
    SceneObject& effects = Dormant(play.field.blockEffects->Owner());
    // The game pointer has to be in place before the object is switched on again, as its
    // components may use it as soon as they start.
    play.field.blockEffects->gameView = &game;
    effects.SetActive(true);
    // The balls wear the saved ball colour.
    if (auto* ballColor = assets.Registry().Find<Packs::DataManager::SavedDataColorObject>("BallColor")) {
        // The pointer is copied into the callback because this local ends with the block; a
        // reference to it would dangle. Without a saved colour object the whole view is left out.
        BallTintView* tint = play.field.ballTint;
        SceneObject& object = Dormant(Child(root, "BallColor"));
        auto& view = object.AddComponent<Packs::SavedColorObjectView::SavedColorObjectView>();
        view.target = ballColor;
        view.updateColorCallback.Bind([tint](const Platform::Color& c) { tint->SetColor(c); });
        object.SetActive(true);
    }
    // The balls wear the current ball theme; its special picture while tripled balls fly.
    {
        BallTintView* tint = play.field.ballTint;
        SceneObject& object = Dormant(Child(root, "BallTheme"));
        auto& look = object.AddComponent<BallView::BallSpriteChangeHelper>();
        // This saved flag tells the helper when tripled balls are in play; the sprite it picks
        // arrives through the callback below.
        look.target = assets.Field().enableTripleBall;
        look.ballSpriteConfig = &assets.Progression().BallSprites();
        look.ballThemeManager = &assets.Progression().Themes();
        look.actionSetSprite.Bind([tint](const Platform::Sprite* sprite) { tint->SetSprite(sprite); });
        object.SetActive(true);
    }
    // Only a level's win is a level result: the other modes' index is not a level passed.
    if (mode.recordsLevelResults && values.levelResults) {
        game.actionOnWinWithLevelResult.Bind(
            [results = values.levelResults](const MapResultSavedObject::LevelResult& result) { results->SaveResult(result); });
    }
    // Returning by value is fine for the callbacks bound above, since none of them captures play.
    return play;
}

}  // namespace BrickVolley

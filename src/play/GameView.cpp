// The game routine, the turn routine and the special actions.
#include "play/GameView.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "board/BlockItemHelpers.h"
#include "board/BlockNumberHelper.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/device/ScreenSleep.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/widgets/EventSystem.h"
#include "progression/PrefsMission.h"

namespace Tolvaris::GameComponents::GameView {

using Platform::Vector2;

namespace {
// Positive degrees turn counter-clockwise: (0, 1) turned by 90 becomes (-1, 0), so a positive
// angle leans the aim to the left.
Vector2 Rotate(Vector2 v, float degrees) {
    const float a = degrees * Platform::Mathf::kDeg2Rad;
    return {v.x * std::cos(a) - v.y * std::sin(a), v.x * std::sin(a) + v.y * std::cos(a)};
}
}  // namespace

// The action name only goes into the error text. Callers test the result, so a request made with
// no game registered is logged and dropped.
GameView* GameViewInstance::Game(const char* action) {
    GameView* game = Instance();
    if (!game) Platform::Log::Error(std::string("Cannot ") + action + ": no game is registered");
    return game;
}

void GameViewInstance::RecallBall() {
    if (GameView* g = Game("RecallBall")) g->RecallBall();
}
void GameViewInstance::AttackAllBlocks() {
    if (GameView* g = Game("AttackAllBlocks")) g->AttackAllBlocks();
}
void GameViewInstance::TripleBall() {
    if (GameView* g = Game("TripleBall")) g->TripleBall();
}
void GameViewInstance::TimeBackToLastShoot() {
    if (GameView* g = Game("TimeBackToLastShoot")) g->TimeBackToLastShoot();
}
void GameViewInstance::Clear3RowAndContinue() {
    if (GameView* g = Game("Clear3RowAndContinue")) g->Clear3RowsAndContinue();
}
void GameViewInstance::AddBall(int bonus) {
    if (GameView* g = Game("AddBall")) g->AddBall(bonus);
}

void GameView::OnEnable() {
    // Optional: only screens built apart from the field reach the game through the holder.
    if (gameViewInstance) gameViewInstance->SetInstance(this);
}

bool GameView::Wired() {
    // The usual case says nothing and builds no message (snapshots and bonuses ask often).
    if (mapGenerator && mapMover && canonView && startBallCountConfig && winChecker && looseChecker) return true;
    const bool board = Require(mapGenerator != nullptr, "a map generator (mapGenerator)");
    const bool mover = Require(mapMover != nullptr, "a map mover (mapMover)");
    const bool canon = Require(canonView != nullptr, "a canon (canonView)");
    const bool balls = Require(startBallCountConfig != nullptr, "the start ball table (startBallCountConfig)");
    const bool rules = Require(winChecker != nullptr && looseChecker != nullptr, "win and loss checkers (winChecker, looseChecker)");
    return board && mover && canon && balls && rules;
}

void GameView::Start() { Platform::KeepScreenAwake(true); }

void GameView::StartGame(const MapData* mapData, int currentLevelIndex) {
    if (!Wired()) return;
    // One rule for every mode: the start ball table's.
    const std::optional<int> count = startBallCountConfig->GetStartBallCount(gameMode, currentLevelIndex);
    if (!count) return;  // the config said why: a mode without a start ball rule does not start
    mapGenerator->Generate(mapData);
    mapMover->SetCurrentSpaceWithBottom(defaultBottomSpace);
    canonView->Setup(*count);
    Write(score, 0);
    Write(maxScore, mapData ? mapData->MaxScore() : 1);
    _previousShootGameStageData.reset();
    RestartGameRoutine();
}

void GameView::LoadSavedGame(const GameStageData& savedData) {
    // A copy: the snapshot may be our own last one, which the restart replaces.
    if (!Wired()) return;
    const GameStageData saved = savedData;
    mapGenerator->Generate(&saved.mapData);
    // A snapshot of a board without a block that must be cleared reads the largest int: the
    // field then stands at the start distance, which no turn ever leaves the field above.
    mapMover->SetCurrentSpaceWithBottom(std::min(saved.bottomSpace, defaultBottomSpace));
    canonView->Setup(saved.ballCountRemain);
    Write(score, saved.score);
    Write(maxScore, saved.maxScore);
    _previousShootGameStageData = saved.timeBackStage;
    // One step back only, whatever a file nests.
    if (_previousShootGameStageData && _previousShootGameStageData->timeBackStage) {
        _previousShootGameStageData = std::make_shared<GameStageData>(*_previousShootGameStageData);
        _previousShootGameStageData->timeBackStage.reset();
    }
    RestartGameRoutine();
    // After the ready-to-shoot of the restart, which would end it; the count saved is the base one.
    if (saved.enableTripleBall) TripleNextShot(false);
}

std::shared_ptr<GameStageData> GameView::GetGameStageData() {
    auto data = std::make_shared<GameStageData>();
    FillGameStageData(*data);
    data->timeBackStage = TimeBackTarget();
    return data;
}

void GameView::FillGameStageData(GameStageData& data) {
    if (!Wired()) return;
    data.ballCountRemain = canonView->BaseBallCountRemain();
    data.enableTripleBall = canonView->Tripled();
    data.bottomSpace = mapMover->CurrentSpaceWithBottom();
    data.levelIndex = Read(levelIndex);
    data.score = Read(score);
    data.maxScore = Read(maxScore);
    data.timeBackStage.reset();
    data.mapData.clear();
    mapGenerator->ForEachActiveBlock([&data](const MapGenerator::BlockView& block) {
        data.mapData.push_back({block.GridPosition().x, block.GridPosition().y, block.BlockType(), block.Health()});
    });
    for (const MapStore::BlockData& waiting : mapGenerator->ListBlockWaitToGenerate()) data.mapData.push_back(waiting);
}

LevelResult GameView::GetCurrentLevelResult() { return {Read(star), Read(score), Read(levelIndex)}; }

void GameView::SetUiCastAnglePercent(float anglePercent) {
    const float p = Platform::Mathf::Clamp01(anglePercent);
    // With maxAngle 80, a percent of 0.25 gives 80 - 40 = 40 degrees to the left, and 0.75 gives
    // 40 to the right.
    _rayCastDirection = Rotate({0, 1}, maxAngle - 2 * maxAngle * p);
}

float GameView::AngleRayCast() const {
    const Vector2 up{0, 1};
    const float lengths = _rayCastDirection.Magnitude() * up.Magnitude();
    // A zero aim has no angle, and dividing by its length must be avoided.
    if (lengths < 1e-15f) return 0;
    // Rounding can push the quotient slightly past 1 or -1, where acos would return NaN.
    const float cosine = Platform::Mathf::Clamp(Vector2::Dot(_rayCastDirection, up) / lengths, -1.0f, 1.0f);
    return std::acos(cosine) * 57.29578f;
}

Vector2 GameView::RayCastDirectionClamped() const {
    const float angle = AngleRayCast();
    if (angle <= maxAngle) return _rayCastDirection;
    // AngleRayCast is unsigned, so the side is taken from x; an aim straight down, with x at 0,
    // goes to the left limit.
    const bool left = _rayCastDirection.x <= 0;
    return Rotate({0, 1}, left ? maxAngle : -maxAngle);
}

void GameView::RecallBall() {
    if (Wired()) canonView->RecallBall();
}

void GameView::TripleBall() {
    if (Wired() && !canonView->Tripled()) TripleNextShot(true);
}

void GameView::TripleNextShot(bool keptThroughUndo) {
    if (!Wired()) return;
    canonView->TripleBall();
    if (_turnRunning || !canonView->Tripled()) return;
    TakeReadySnapshot();
    // Paid for after the last shot: going back before that shot keeps it. The undo position is
    // the saved game's too, so it is replaced rather than changed.
    if (keptThroughUndo && _previousShootGameStageData && !_previousShootGameStageData->enableTripleBall) {
        _previousShootGameStageData = std::make_shared<GameStageData>(*_previousShootGameStageData);
        _previousShootGameStageData->enableTripleBall = true;
    }
    OnReadyPositionChanged.Invoke();
}

void GameView::AddBall(int bonus) {
    if (Wired()) canonView->AddBall(bonus);
}

void GameView::OnMovedBigStep(int /*step*/) { TripleNextShot(false); }

void GameView::AttackAllBlocks() {
    if (!Wired()) return;
    for (MapGenerator::BlockView* block : mapGenerator->ActiveBlocks()) {
        const int health = block->Health();
        auto* number = block->GetComponent<MapGenerator::BlockNumberHelper>();
        if (health <= 1 || !number) continue;
        int damage = Platform::Mathf::RoundToInt(health * 0.25f);
        if (damage >= health) damage = health - 1;
        number->ChangeHealth(-damage);
    }
    // Paid for at ready-to-shoot: the saved game must hold the weakened blocks, or a restart
    // would give them back.
    if (_turnRunning) return;
    TakeReadySnapshot();
    OnReadyPositionChanged.Invoke();
}

void GameView::Clear3RowsAndContinue() {
    if (!Wired()) return;
    const std::vector<MapGenerator::BlockView*> blocks = mapGenerator->ActiveBlocks();
    if (blocks.empty()) return;
    int lowest = blocks.front()->GridPosition().y;
    for (const MapGenerator::BlockView* block : blocks) lowest = std::min(lowest, block->GridPosition().y);
    for (MapGenerator::BlockView* block : blocks) {
        if (block->GridPosition().y <= lowest + 2) block->TriggerBlockExplode();
    }
    TryUpdaterWarning();
    // A continue that clears what had to be cleared wins now, not after one more pointless shot.
    if (winChecker->IsWin(*this)) TryDoLooseOrWin();
}

void GameView::TimeBackToLastShoot() {
    // Held here: loading replaces both snapshots.
    const std::shared_ptr<GameStageData> target = TimeBackTarget();
    if (!target) {
        Platform::Log::Error("Cannot Time Back To Last Shoot Because LastShoot=null!");
        return;
    }
    // Its own timeBackStage is null, so nothing is left to take back after it.
    LoadSavedGame(*target);
}

bool GameView::IsMouseOverUi() const { return Platform::EventSystem::PointerOverUi(); }

Platform::Vector3 GameView::MouseWorldPosition() const {
    // Optional: a game played without a pointer (the headless player) aims by percent alone.
    return cameraView ? cameraView->ScreenToWorldPoint(Platform::Input::PointerPosition()) : Platform::Vector3();
}

// The routines below run only after Wired() held.
void GameView::RestartGameRoutine() {
    StopRoutine(_coStartGame);
    _turnRunning = false;
    _coStartGame = StartRoutine(IeStartGame());
}

void GameView::ReadPointer() {
    const bool busy = canonView->Shooting() || canonView->Bouncing();
    // Only a press on the field of this scene, after it became ready: never one that began before
    // (on the screen this scene replaced, or in the frame it opened in), however soon it ends.
    const bool pressedHere = Platform::EventSystem::PointerPressedOnWorld() && !IsMouseOverUi();
    if (pressedHere && Platform::Time::FrameCount() > _readyFrame && !busy) CurrentControlMode = ControlMode::MouseInGame;
    if (CurrentControlMode == ControlMode::MouseInGame) {
        const Vector2 from = canonView->ShootPoint();
        const Vector2 to = MouseWorldPosition().XY() - from;
        const float length = to.Magnitude();
        _rayCastDirection = length > 1e-5f ? to / length : Vector2();
        if (Platform::Input::PointerUp()) {
            _needShoot = AngleRayCast() < 100;
            CurrentControlMode = ControlMode::None;
            if (rayCastView) rayCastView->Hide();
            return;
        }
    }
    // Optional: a field without the aim line still plays.
    if (!rayCastView) return;
    if (CurrentControlMode != ControlMode::None && AngleRayCast() < 100)
        rayCastView->Show(canonView->ShootPoint(), RayCastDirectionClamped());
    else
        rayCastView->Hide();
}

Platform::FrameRoutine GameView::IeStartGame() {
    // An aim begun before the game (re)started is not the new game's.
    if (CurrentControlMode == ControlMode::MouseInGame) CurrentControlMode = ControlMode::None;
    OnGameStart.Invoke();
    TryUpdaterWarning();
    MyOnReadyToShoot();
    while (true) {
        ReadPointer();
        if (_needShoot) {
            _needShoot = false;
            co_await IeShootAndWaitShootDone(RayCastDirectionClamped());
        }
        co_await Platform::NextFrame();
    }
}

Platform::FrameRoutine GameView::IeShootAndWaitShootDone(Vector2 shootDir) {
    _turnRunning = true;
    if (rayCastView) rayCastView->Hide();
    canonView->Shoot(shootDir);
    MyOnShooting();
    co_await Platform::WaitUntil([this] {
        // Optional: a field without gain effects has none to wait for.
        const bool effects = ballAddEffectGenerator && ballAddEffectGenerator->Effecting();
        return !canonView->Bouncing() && !canonView->Shooting() && !effects;
    });
    mapGenerator->UpdateShowBlock();
    // Listed first, as a listener may change the board; the list keeps its room from turn to turn.
    _bouncingDoneListeners.clear();
    mapGenerator->ForEachActiveBlock([this](MapGenerator::BlockView& block) {
        if (auto* listener = block.GetComponent<MapGenerator::IBallBouncingDoneListener>())
            _bouncingDoneListeners.push_back(listener);
    });
    for (MapGenerator::IBallBouncingDoneListener* listener : _bouncingDoneListeners) listener->TriggerOnBallBouncingDone();
    const int current = mapMover->CurrentSpaceWithBottom();
    // The difference is taken wide: with no block left the space reads as the largest int.
    const int deltaTarget = static_cast<int>(
        std::clamp<int64_t>(static_cast<int64_t>(current) - mapMover->TargetBottomSpace(), INT_MIN, INT_MAX));
    mapMover->SetTargetBottomSpace(std::min<int64_t>(defaultBottomSpace, static_cast<int64_t>(current) - 1));
    if (Platform::Log::IsEnabled()) Platform::Log::Warning("Trigger Moved Step:" + std::to_string(deltaTarget));
    co_await Platform::NextFrame();
    co_await Platform::NextFrame();
    co_await Platform::WaitUntil([this] { return !mapMover->Moving(); });
    mapGenerator->HideAllBlockLowerBottom();
    mapGenerator->UpdateShowBlock();
    TryUpdaterWarning();
    _turnRunning = false;
    // The turn's start becomes the position before the last shot; the old one is refilled below.
    std::swap(_previousShootGameStageData, _lastShootGameStageData);
    MyOnReadyToShoot();
    if (!TryDoLooseOrWin() && deltaTarget > 2) TripleNextShot(false);
}

void GameView::TryUpdaterWarning() {
    if (mapMover->CurrentSpaceWithBottom() > 1) onNotWarning.Invoke();
    else onWarning.Invoke();
}

void GameView::MyOnReadyToShoot() {
    _readyFrame = Platform::Time::FrameCount();
    canonView->TryResetTripleBall();
    TakeReadySnapshot();
    OnReadyToShoot.Invoke();
    onReadyShoot.Invoke();
}

void GameView::TakeReadySnapshot() {
    // The snapshot is refilled in place, keeping its room, unless someone else holds it.
    if (!_lastShootGameStageData || _lastShootGameStageData.use_count() > 1)
        _lastShootGameStageData = std::make_shared<GameStageData>();
    FillGameStageData(*_lastShootGameStageData);
}

void GameView::MyOnShooting() {
    // The warning is withdrawn while the balls fly; TryUpdaterWarning decides it anew at the end
    // of the turn.
    onNotWarning.Invoke();
    onShooting.Invoke();
    OnShooting.Invoke();
}

bool GameView::TryDoLooseOrWin() {
    Platform::Log::Info("Check: " + std::to_string(mapMover->CurrentSpaceWithBottom()));
    if (winChecker->IsWin(*this)) {
        MyOnGameFinish();
        Platform::Log::Warning("Win!");
        actionOnWin.Invoke();
        OnWin.Invoke();
        actionOnWinWithLevelResult.Invoke(GetCurrentLevelResult());
        Packs::Mission::PrefsMission::UpdateDailyRequestComplete();
        return true;
    }
    if (looseChecker->IsLoosed(*this)) {
        Platform::Log::Warning("Loosed!");
        MyOnGameFinish();
        actionOnLoose.Invoke();
        OnLoose.Invoke();
        return true;
    }
    return false;
}

void GameView::MyOnGameFinish() { Write(scoreInProgress, Read(scoreInProgress) + Read(score)); }

}  // namespace Tolvaris::GameComponents::GameView

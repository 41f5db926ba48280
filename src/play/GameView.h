// One game in a play scene: the start position, the turn loop, win and loss, the special actions.
#pragma once

#include <cstdint>
#include <memory>

#include "board/BlockItemHelpers.h"
#include "board/IGameStartSource.h"
#include "board/MapGenerator.h"
#include "data/InstanceObjectHelper.h"
#include "data/SavedDataObjects.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/FrameRoutine.h"
#include "play/Checkers.h"
#include "play/GameMode.h"
#include "play/GameStageData.h"
#include "progression/LevelResult.h"
#include "shooting/BallAddEffect.h"
#include "shooting/CanonView.h"
#include "shooting/IRayCastView.h"

namespace Platform {
// Declared only, since this header holds no more than a pointer to it.
class Camera;
}

namespace Tolvaris::GameComponents::GameView {

using GameStageDataObject::GameStageData;
using MapResultSavedObject::LevelResult;
using MapStore::MapData;

class IGameView {
public:
    virtual ~IGameView() = default;
    virtual void StartGame(const MapData* mapData, int currentLevelIndex) = 0;
    [[nodiscard]] virtual Platform::ScopedConnection SubscribeOnReadyToShoot(std::function<void()> callback) = 0;
    [[nodiscard]] virtual Platform::ScopedConnection SubscribeOnShooting(std::function<void()> callback) = 0;
    virtual void StartControlByUi() = 0;
    virtual void SetUiCastAnglePercent(float anglePercent) = 0;
    virtual void CancelUiControl() = 0;
    virtual void TriggerShoot() = 0;
    virtual void RecallBall() = 0;
    virtual void TimeBackToLastShoot() = 0;
    virtual std::shared_ptr<GameStageData> GetGameStageData() = 0;
    virtual void LoadSavedGame(const GameStageData& savedData) = 0;
    virtual void AttackAllBlocks() = 0;
    [[nodiscard]] virtual Platform::ScopedConnection SubscribeOnGameStart(std::function<void()> callback) = 0;
    [[nodiscard]] virtual Platform::ScopedConnection SubscribeOnLoose(std::function<void()> callback) = 0;
    [[nodiscard]] virtual Platform::ScopedConnection SubscribeOnWin(std::function<void()> callback) = 0;
    virtual MapGenerator::IMapGenerator* MapGenerator() = 0;
    virtual MapMover::IMapMover* MapMover() = 0;
};

// InstanceHolder<GameView> below needs the name before the class itself is defined.
class GameView;

// Through it, screens built apart from the field reach the running game.
class GameViewInstance : public InstanceHolder<GameView> {
public:
    // This and the five methods after it look the game up on each call and forward to it, so
    // callers need not hold a GameView pointer.
    void RecallBall();
    void AttackAllBlocks();
    void TripleBall();
    void TimeBackToLastShoot();
    void Clear3RowAndContinue();
    void AddBall(int bonus);

private:
    // Returns null after logging an error when no game is registered.
    GameView* Game(const char* action);
};

class GameView : public Platform::Component, public IGameView, public IGameStartSource {
public:
    // In Ui mode the aim comes from SetUiCastAnglePercent, in MouseInGame from the pointer each
    // frame. In None the aim line is hidden, though a shot already requested still fires.
    enum class ControlMode { None = 0, Ui = 1, MouseInGame = 2 };

    void OnEnable() override;
    void Start() override;

    void StartGame(const MapData* mapData, int currentLevelIndex) override;
    void LoadSavedGame(const GameStageData& savedData) override;
    // The position now, with the position undo would go back to (timeBackStage).
    std::shared_ptr<GameStageData> GetGameStageData() override;
    // The position now only.
    void FillGameStageData(GameStageData& data);
    LevelResult GetCurrentLevelResult();
    void StartControlByUi() override { CurrentControlMode = ControlMode::Ui; }
    // 0 aims maxAngle to the left, 0.5 straight up, 1 maxAngle to the right.
    void SetUiCastAnglePercent(float anglePercent) override;
    void CancelUiControl() override { CurrentControlMode = ControlMode::None; }
    // The game routine fires at its next frame.
    void TriggerShoot() override { _needShoot = true; }
    void RecallBall() override;
    // The player's tripling (bought): refused while the next shot is tripled already. At
    // ready-to-shoot it becomes part of the position, of the saved game and of the position undo
    // goes back to, which a tripling of its own leaves as it is (TimeBackTripled).
    void TripleBall();
    // Whether the position undo goes back to has a tripled next shot.
    bool TimeBackTripled() const { return TimeBackTarget() && TimeBackTarget()->enableTripleBall; }
    void AddBall(int bonus);
    void OnMovedBigStep(int step);
    // Weakens every block of health above 1 by a quarter (halves to even), never breaking one.
    void AttackAllBlocks() override;
    // Explodes the three lowest occupied rows: the continue offer after a loss.
    void Clear3RowsAndContinue();
    // At ready-to-shoot goes back to the position before the last shot; during a turn, to that
    // turn's start. Once, until the next shot.
    void TimeBackToLastShoot() override;
    // Whether TimeBackToLastShoot has a position to go back to.
    bool CanTimeBack() const { return TimeBackTarget() != nullptr; }
    void OnWarning() { onWarning.Invoke(); }
    void OnNotWarning() { onNotWarning.Invoke(); }

    bool IsMouseOverUi() const;
    Platform::Vector3 MouseWorldPosition() const;
    // The unsigned angle in degrees between the raw aim and straight up (0 for a zero aim).
    float AngleRayCast() const;
    // The raw aim, turned back to maxAngle when it leans further.
    Platform::Vector2 RayCastDirectionClamped() const;
    // May lean beyond maxAngle, or be zero when the pointer is on the shoot point; shots use
    // RayCastDirectionClamped.
    Platform::Vector2 RayCastDirection() const { return _rayCastDirection; }
    // True from the request until the game routine takes it up, not while the balls are flying.
    bool ShootPending() const { return _needShoot; }

    [[nodiscard]] Platform::ScopedConnection SubscribeOnReadyToShoot(std::function<void()> c) override {
        return Platform::Connect(OnReadyToShoot, std::move(c));
    }
    [[nodiscard]] Platform::ScopedConnection SubscribeOnShooting(std::function<void()> c) override {
        return Platform::Connect(OnShooting, std::move(c));
    }
    // After OnReadyToShoot, the position to resume from changed (a shot tripled, the blocks weakened).
    [[nodiscard]] Platform::ScopedConnection SubscribeOnReadyPositionChanged(std::function<void()> c) {
        return Platform::Connect(OnReadyPositionChanged, std::move(c));
    }
    [[nodiscard]] Platform::ScopedConnection SubscribeOnGameStart(std::function<void()> c) override {
        return Platform::Connect(OnGameStart, std::move(c));
    }
    [[nodiscard]] Platform::ScopedConnection SubscribeOnLoose(std::function<void()> c) override {
        return Platform::Connect(OnLoose, std::move(c));
    }
    [[nodiscard]] Platform::ScopedConnection SubscribeOnWin(std::function<void()> c) override {
        return Platform::Connect(OnWin, std::move(c));
    }
    MapGenerator::IMapGenerator* MapGenerator() override { return mapGenerator; }
    MapMover::IMapMover* MapMover() override { return mapMover; }

    MapGenerator::GameMode gameMode = MapGenerator::GameMode::Normal;
    Checker::WinChecker::AbstractWinChecker* winChecker = nullptr;
    Checker::LooseChecker::AbstractLooseChecker* looseChecker = nullptr;
    const MapGenerator::StartBallCountConfig* startBallCountConfig = nullptr;
    GameViewInstance* gameViewInstance = nullptr;
    MapGenerator::MapGenerator* mapGenerator = nullptr;
    MapMover::IMapMover* mapMover = nullptr;
    CanonView::CanonView* canonView = nullptr;
    RayCastView::IRayCastView* rayCastView = nullptr;
    BallAddEffectView::BallAddEffectGenerator* ballAddEffectGenerator = nullptr;
    Platform::Camera* cameraView = nullptr;
    int defaultBottomSpace = 8;   // free rows at a new game; the most a turn leaves
    float maxAngle = 80;          // degrees to either side of straight up
    Platform::BoundEvent<> actionOnWin;
    Platform::BoundEvent<const LevelResult&> actionOnWinWithLevelResult;
    Platform::BoundEvent<> actionOnLoose;
    Packs::DataManager::SavedDataIntObject* levelIndex = nullptr;
    Packs::DataManager::SavedDataIntObject* score = nullptr;
    Packs::DataManager::SavedDataIntObject* scoreInProgress = nullptr;
    Packs::DataManager::SavedDataIntObject* star = nullptr;
    Packs::DataManager::SavedDataIntObject* maxScore = nullptr;
    Platform::BoundEvent<> onWarning;
    Platform::BoundEvent<> onNotWarning;
    Platform::BoundEvent<> onReadyShoot;
    Platform::BoundEvent<> onShooting;
    Platform::Event<> OnReadyToShoot;
    Platform::Event<> OnShooting;
    Platform::Event<> OnReadyPositionChanged;
    ControlMode CurrentControlMode = ControlMode::None;
    Platform::Event<> OnGameStart;
    Platform::Event<> OnLoose;
    Platform::Event<> OnWin;

private:
    // The collaborators no game runs without: false, and each missing one reported once, when
    // one is not wired.
    bool Wired();
    void RestartGameRoutine();
    Platform::FrameRoutine IeStartGame();
    Platform::FrameRoutine IeShootAndWaitShootDone(Platform::Vector2 shootDir);
    void ReadPointer();
    void TryUpdaterWarning();
    void MyOnReadyToShoot();
    void TakeReadySnapshot();
    // At ready-to-shoot the tripling becomes part of this position (and of the undo position when
    // kept through undo, as a bought one is; the game's own, from freed rows, is not).
    void TripleNextShot(bool keptThroughUndo);
    void MyOnShooting();
    bool TryDoLooseOrWin();
    void MyOnGameFinish();
    const std::shared_ptr<GameStageData>& TimeBackTarget() const {
        return _turnRunning ? _lastShootGameStageData : _previousShootGameStageData;
    }
    // The saved values are optional: a game without one plays without keeping it.
    static int Read(Packs::DataManager::SavedDataIntObject* value) { return value ? value->Value() : 0; }
    static void Write(Packs::DataManager::SavedDataIntObject* value, int v) {
        if (value) value->SetValue(v);
    }

    Platform::RoutineHandle _coStartGame;                  // the running game routine
    Platform::Vector2 _rayCastDirection{0, 1};             // the input's aim, before clamping
    bool _needShoot = false;                               // a shot asked for and not yet fired
    bool _turnRunning = false;                             // from a shot until its ready-to-shoot
    uint64_t _readyFrame = 0;                              // the frame of the last ready-to-shoot
    std::shared_ptr<GameStageData> _lastShootGameStageData;  // taken at the last ready-to-shoot
    std::shared_ptr<GameStageData> _previousShootGameStageData;  // the one before; null: no shot to take back
    std::vector<MapGenerator::IBallBouncingDoneListener*> _bouncingDoneListeners;  // see IeShootAndWaitShootDone
};

}  // namespace Tolvaris::GameComponents::GameView

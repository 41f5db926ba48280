// One game of a mode in its real play scene, run headless at the fixed frame time: the bot, the
// level checks and the tests drive it through the game's own input.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/widgets/UiLayoutSystem.h"
#include "play/GameMode.h"
#include "scenes/GameAssets.h"
#include "scenes/PlayScene.h"

namespace BrickVolley {

enum class GameOutcome { Running, Won, Lost };

// What one turn did.
struct TurnReport {
    int destroyed = 0;      // scoring blocks broken
    int frames = 0;         // frames from the shot to the next ready-to-shoot
    bool recalled = false;  // the turn ran so long that its balls were called back
};

class HeadlessGame {
public:
    struct Options {
        Tolvaris::GameComponents::MapGenerator::GameMode mode = Tolvaris::GameComponents::MapGenerator::GameMode::Normal;
        int levelIndex = 0;                 // 0-based; the map of a normal or hundred-ball game
        uint64_t seed = 1;                  // the shared random generator's
        std::filesystem::path dataFolder;   // saved data and preferences; must exist
    };

    // Game time after which a turn's balls are called back, as the recall button would: every
    // ball comes back on its own, so this only bounds a run that went wrong.
    static constexpr float kTurnRecallSeconds = 120;

    // The assets must outlive the game. Takes over the process-wide time, random generator,
    // data folder and preferences until it goes.
    HeadlessGame(GameAssets& assets, const Options& options);
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    // Builds the mode's scene and starts the game, ready to shoot. False with the reason when
    // the level has no map to play.
    bool Start(std::string& error);

    // Aims through the game's interface control (0 the far left, 0.5 straight up, 1 the far
    // right) and fires; returns at the next ready-to-shoot.
    TurnReport PlayTurn(float anglePercent);
    // The position at ready-to-shoot: the game's own snapshot, plus what it leaves out (where
    // the cannon stands, the best score, the turn count).
    struct Snapshot {
        std::shared_ptr<Tolvaris::GameComponents::GameStageDataObject::GameStageData> stage;
        Platform::Vector2 cannon;
        int bestScore = 0;
        int turns = 0;
    };
    Snapshot TakeSnapshot();
    // Back to the snapshot through the game's LoadSavedGame; ready to shoot again.
    void Restore(const Snapshot& snapshot);

    GameOutcome Outcome() const { return _outcome; }
    // A won game logs its completed level, as the win popup does in the game. Called once the
    // game is over: the turns a bot tries and takes back must not count.
    void LogResult();
    int Turns() const { return _turns; }
    int Score() const;
    int Stars() const;
    int Balls() const;
    // Free rows between the lowest block that must be cleared and the bottom line; -1 when the
    // board holds none.
    int BottomSpace() const;
    // Health of every block that must be cleared, on the board and waiting.
    int64_t RemainingHealth() const;
    // Degrees from straight up, positive to the right, of an interface aim.
    float AngleOf(float anglePercent) const;
    float PercentOf(float angleDegrees) const;

    const Options& GetOptions() const { return _options; }
    PlayScene& Scene() { return _play; }
    Platform::Engine& Engine() { return *_engine; }
    void Step(int frames = 1);
    // Pointer and keys for the frames to come (scripted input in tests); must outlive the game.
    void AddInputSource(Platform::IInputSource& source) { _input.AddSource(source); }

private:
    void TrackGame();
    void StepUntilReady(int readyBefore, TurnReport& report);

    GameAssets& _assets;
    Options _options;
    std::unique_ptr<Platform::Engine> _engine;
    Platform::InputSystem _input;
    Platform::PhysicsSystem _physics;
    Platform::UiLayoutSystem _ui;
    PlayScene _play;
    GameOutcome _outcome = GameOutcome::Running;
    int _turns = 0;
    int _readyCount = 0;       // ready-to-shoot announcements so far
    int _destroyedCount = 0;   // scoring blocks broken so far
};

}  // namespace BrickVolley

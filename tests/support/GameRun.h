// One start of the whole game for tests that drive its real scenes: headless, fixed frame time and
// seed, on a data folder that outlives the run, with scripted pointer and key input.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/BlockData.h"
#include "board/MapGenerator.h"
#include "data/SavedDataObjects.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/widgets/UiLayoutSystem.h"
#include "play/GameView.h"
#include "scenes/GameAssets.h"
#include "scenes/ScreenAssets.h"
#include "shooting/CanonView.h"
#include "support/TestWorld.h"

namespace TestSupport {

// Assets, screens, engine and systems as the game runner makes them. One run at a time: the
// engine, time, input and preferences it sets up are the program's own.
class GameRun {
public:
    // The game's shipped assets unless another copy is given (a test's own records).
    explicit GameRun(const std::filesystem::path& data,
                     const std::filesystem::path& assetsFolder = BrickVolley::GameAssets::DefaultFolder());
    // Quits as the game does, so that the data manager and the preferences save, unless quits is false.
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // Running
    // Loads the scene now and runs its first frames.
    void Open(const std::string& scene = "Main");
    void Step(int frames = 1);
    // Steps until done holds, giving other threads (network, ads) real time; false after seconds of the clock.
    bool StepUntil(const std::function<bool()>& done, double seconds = 10);

    // Finding
    template <class T>
    T* Find() {
        return engine->FindObjectOfType<T>();
    }
    // The object at a path of names under the active scene's canvas ("PopupManager/PopupWin"); null when absent.
    Platform::SceneObject* FindPath(const std::string& path);
    const std::string& Scene() const { return engine->ActiveScene().Name(); }
    template <class T>
    bool Showing() {
        T* popup = Find<T>();
        return popup && popup->Showing();
    }

    // Input: each runs the frames that answer it.
    std::optional<Platform::Vector2> ScreenOf(const std::string& path);
    void Click(const std::string& path);
    void ClickAt(const Platform::SceneObject& object);
    void Press(Platform::Key key);

    // The menu
    bool BonusShowing();
    // Puts the day's bonus notice away, as a player would; nothing when it is not up.
    void CloseDailyBonus();

    // Saved values
    Packs::DataManager::SavedDataIntObject* SavedInt(const std::string& name);
    int Diamonds() { return SavedInt("Diamonds")->Value(); }

    // A play scene
    Tolvaris::GameComponents::GameView::GameView& Game() { return *Find<Tolvaris::GameComponents::GameView::GameView>(); }
    Tolvaris::GameComponents::CanonView::CanonView& Canon() { return *Find<Tolvaris::GameComponents::CanonView::CanonView>(); }
    Tolvaris::GameComponents::MapGenerator::MapGenerator& Generator() {
        return *Find<Tolvaris::GameComponents::MapGenerator::MapGenerator>();
    }
    // A new game on these blocks.
    void Restart(const std::vector<Tolvaris::GameComponents::MapStore::BlockData>& blocks, int levelIndex = 0);
    // Steps until the game is ready to shoot again after a shot (or the bound passes).
    void StepUntilTurnEnds();
    Platform::Vector2 ScreenOfWorld(Platform::Vector2 world);

    bool quits = true;  // false: the run is killed, only what its checkpoints wrote stays
    BrickVolley::GameAssets assets;
    BrickVolley::ScreenAssets screens;
    std::unique_ptr<Platform::Engine> engine;  // made after the preferences open, gone before they close
    Platform::ScriptedInput script;            // the pointer and keys of the run
    Platform::InputSystem input;
    Platform::PhysicsSystem physics;
    Platform::UiLayoutSystem layout;
};

// Scene tests: logging off, one data folder for the whole test, one run on it at a time.
class GameRunTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // A new run on the folder, not opened yet; the last run quits first.
    GameRun& NewRun();
    // A new run with the scene opened.
    GameRun& Start(const std::string& scene = "Main");

    TempFolder data;
    std::unique_ptr<GameRun> run;
};

}  // namespace TestSupport

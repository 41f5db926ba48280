// Subscriptions on the game's interfaces own themselves, and wiring a component cannot work
// without is reported by name.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/JsonDataStorage.h"
#include "data/SavedDataObjects.h"
#include "platform/core/Log.h"
#include "play/BestScoreProcess.h"
#include "play/GameScoreProcess.h"
#include "play/GameView.h"
#include "screens/ActionByWinCount.h"
#include "screens/FastForward.h"
#include "screens/GameController.h"
#include "support/TestWorld.h"
#include "ui/ToastController.h"

namespace {

using Tolvaris::GameComponents::GameView::GameView;
using Tolvaris::GameComponents::GameView::IGameView;

// Checks two promises about components: a subscription ends with its connection, whichever side is
// destroyed first, and a component lacking something it needs says so once, by name. The lifetime
// tests destroy objects in the awkward order on purpose and then use what is left. The wiring test
// adds bare components to an object and reads the captured log. This helper bundles a saved number
// with its own storage, so that a test can destroy both together at a chosen moment.
struct SavedInt {
    explicit SavedInt(const std::string& name) {
        storage.fileName = "wiring.json";
        value.SetName(name);
        value.sourceData.objTarget = &storage;
    }
    Packs::DataManager::BaseDataStorage::JsonDataStorage storage;
    Packs::DataManager::SavedDataIntObject value;
};

TEST(GameSubscriptions, AConnectionEndsWhenItGoesAndOutlivesTheGameSafely) {
    TestSupport::TestWorld world;
    auto& object = world.Create("Game");
    GameView& game = object.AddComponent<GameView>();
    IGameView& view = game;
    int wins = 0;
    int losses = 0;
    {
        // Lives only in the inner block: the win raised there is counted, the one raised after it
        // is not.
        const Platform::ScopedConnection won = view.SubscribeOnWin([&wins] { ++wins; });
        game.OnWin.Invoke();
    }
    game.OnWin.Invoke();
    EXPECT_EQ(wins, 1) << "the connection's end is the subscription's end";

    Platform::ScopedConnection lost = view.SubscribeOnLoose([&losses] { ++losses; });
    // The count of 1 below shows that the move neither drops the subscription nor leaves a second
    // one behind in the emptied source.
    Platform::ScopedConnection moved = std::move(lost);
    game.OnLoose.Invoke();
    EXPECT_EQ(losses, 1) << "a moved connection keeps its subscription";
    object.Destroy();
    // Destroy alone doesn't free the object; the step does. The connection must then report itself
    // as ended without reaching into the event.
    world.Step();  // frees the game view and its events
    EXPECT_FALSE(moved.IsConnected());
    moved.Reset();  // must not touch the freed event
}

TEST(GameSubscriptions, AComponentOutlivingTheValueItWatchesEndsQuietly) {
    TestSupport::TestWorld world;
    // Held by pointer so that it can be destroyed in the middle of the test, while the best score
    // lives to the end.
    auto current = std::make_unique<SavedInt>("Score");
    SavedInt best("BestScore");
    auto& object = world.Create("Best");
    // Inactive until both values are assigned, so the component finds them in place when it is
    // enabled.
    object.SetActive(false);
    auto& process = object.AddComponent<Tolvaris::GameComponents::BestScoreProcess::BestScoreProcess>();
    process.currentScore = &current->value;
    process.bestScore = &best.value;
    object.SetActive(true);
    current->value.SetValue(40);
    // A lower score after the 40 must leave the best score alone.
    current->value.SetValue(10);
    EXPECT_EQ(best.value.Value(), 40);
    current.reset();  // the watched value goes first, as an asset torn down before the scene
    // Its connection ends after the value's event: a touch of the freed event is what the
    // sanitizers of the test build report here.
    object.Destroy();
    world.Step();
    EXPECT_EQ(best.value.Value(), 40) << "the best score stays as it was";
}

TEST(GameSubscriptions, MissingWiringIsReportedOnceByName) {
    // Pairs a way of adding a component with the messages it has to produce.
    struct Case {
        std::function<void(Platform::SceneObject&)> add;
        std::vector<std::string> needs;
    };
    using Tolvaris::GameComponents::GameController::GameController;
    using Tolvaris::GameComponents::GameScoreProcess::GameScoreProcess;
    // Most components report as soon as they are added to the active object. The game view is also
    // asked to start a game, and then has to name each missing part, not just the first.
    const std::vector<Case> cases{
        {[](Platform::SceneObject& o) { o.AddComponent<GameController>(); }, {"GameController on 'Piece' needs a game view (gameView)"}},
        {[](Platform::SceneObject& o) { o.AddComponent<Screens::FastForward>(); }, {"FastForward on 'Piece' needs a game view (gameView)"}},
        {[](Platform::SceneObject& o) { o.AddComponent<GameComponents::AutoReportWinCount::ActionByWinCount>(); },
         {"ActionByWinCount on 'Piece' needs the win count (winCount)"}},
        {[](Platform::SceneObject& o) { o.AddComponent<Tolvaris::GameComponents::BestScoreProcess::BestScoreProcess>(); },
         {"BestScoreProcess on 'Piece' needs the current score (currentScore)"}},
        {[](Platform::SceneObject& o) { o.AddComponent<GameScoreProcess>(); },
         {"GameScoreProcess on 'Piece' needs a map generator (mapGenerator)", "GameScoreProcess on 'Piece' needs a game view (gameView)"}},
        {[](Platform::SceneObject& o) { o.AddComponent<Packs::ToastView::ToastController>(); },
         {"ToastController on 'Piece' needs a toast event (toastEvent)"}},
        {[](Platform::SceneObject& o) { o.AddComponent<GameView>().StartGame(nullptr, 0); },
         {"GameView on 'Piece' needs a map generator (mapGenerator)", "GameView on 'Piece' needs a map mover (mapMover)",
          "GameView on 'Piece' needs a canon (canonView)", "GameView on 'Piece' needs the start ball table (startBallCountConfig)",
          "GameView on 'Piece' needs win and loss checkers (winChecker, looseChecker)"}},
    };
    for (const Case& c : cases) {
        // A new capture and world for every case, so the counts start at zero and all objects can
        // share the name 'Piece'. The capture comes first in order to hear everything the world's
        // components log.
        Platform::LogCapture capture;
        TestSupport::TestWorld world;
        auto& object = world.Create("Piece");
        c.add(object);
        object.SetActive(false);
        object.SetActive(true);  // a second enabling is not a second report
        // Exactly one match fails both a silent component and one that repeats itself on the
        // second enabling. The common ending is added here to keep the table short.
        for (const std::string& need : c.needs) EXPECT_EQ(capture.Count(need + ", which is not wired"), 1u) << need;
    }
}

}  // namespace

// The revive popup's rule: the mode's continues per game, then game over.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "screens/EndGamePopups.h"
#include "support/TestWorld.h"

namespace {

using Tolvaris::GameComponents::Popups::PopupGameOver::PopupGameOver;
using Tolvaris::GameComponents::Popups::PopupRevive::PopupRevive;

// Checks which popup a lost game opens: the revive offer while continues remain, and game over
// after that. Lose plays one loss through OfferOrGiveUp, names the popup it finds active and hides
// both, so losses can follow one another. The count of continues lives in the revive popup, and
// the tests refill it with ResetForNewGame.
struct Losses : ::testing::Test {
    Losses() {
        revive = &world.Create("PopupRevive").AddComponent<PopupRevive>();
        over = &world.Create("PopupGameOver").AddComponent<PopupGameOver>();
        revive->Owner().SetActive(false);
        over->Owner().SetActive(false);
        revive->gameOver = over;
    }
    // Which popup a loss opens; both are hidden again afterwards.
    const char* Lose() {
        revive->OfferOrGiveUp();
        const char* opened = revive->Owner().ActiveSelf() ? "revive" : over->Owner().ActiveSelf() ? "game over" : "none";
        revive->Owner().SetActive(false);
        over->Owner().SetActive(false);
        return opened;
    }

    TestSupport::TestWorld world;
    PopupRevive* revive = nullptr;
    PopupGameOver* over = nullptr;
};

TEST_F(Losses, EachGameOffersItsContinuesThenEnds) {
    struct Case {
        int revives;
        std::vector<std::string> opened;
    };
    const Case cases[] = {
        {0, {"game over", "game over"}},
        {1, {"revive", "game over", "game over"}},
        {2, {"revive", "revive", "game over"}},
    };
    for (const Case& c : cases) {
        revive->revivesPerGame = c.revives;
        // The popup is reused, so the reset must follow the new limit; otherwise the continues
        // spent in the case before would still count.
        revive->ResetForNewGame();
        for (size_t i = 0; i < c.opened.size(); ++i) EXPECT_EQ(Lose(), c.opened[i]) << c.revives << " revives, loss " << i + 1;
    }
}

TEST_F(Losses, ANewGameHasItsContinuesAgain) {
    // No reset follows, yet the first loss must find its one continue.
    revive->revivesPerGame = 1;
    EXPECT_STREQ(Lose(), "revive");
    EXPECT_EQ(revive->RevivesLeft(), 0);
    revive->ResetForNewGame();
    EXPECT_EQ(revive->RevivesLeft(), 1);
    EXPECT_STREQ(Lose(), "revive");
}

TEST_F(Losses, WithoutAGameOverPopupTheLossIsReported) {
    revive->revivesPerGame = 0;
    revive->gameOver = nullptr;
    // The capture has to exist before the loss, or the error would be logged unseen.
    Platform::LogCapture capture;
    EXPECT_STREQ(Lose(), "none");
    EXPECT_TRUE(capture.Contains(Platform::LogLevel::Error, "The revive popup has no game-over popup to open"));
}

}  // namespace

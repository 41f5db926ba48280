// Popups: the order of the open and close steps, the three states, waits in game time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "support/TestWorld.h"
#include "ui/Popup.h"

using namespace Platform;
using Packs::Popup::Popup;

namespace PopupTests {

// Records every step of its opens and closes, with what it saw at that moment.
class RecordingPopup : public Popup {
public:
    // A null log is allowed: Write then drops its lines. The popup keeps the bare pointer and does
    // not own the vector, which has to outlive it.
    explicit RecordingPopup(std::vector<std::string>* log = nullptr) : _log(log) {}
    void OnOpen() override {
        // The popup is last when its index plus one equals the parent's child count: with two
        // children, index 1 gives last=1 and index 0 gives last=0. The parent is used without a
        // null check, so a popup opened here must have one.
        Write(std::string("OnOpen shown=") + (Owner().ActiveSelf() ? "1" : "0") +
              " last=" + (Owner().SiblingIndex() + 1 == static_cast<int>(Owner().Parent()->ChildCount()) ? "1" : "0"));
    }
    // The tests expect shown=1 here, which pins this hook to a moment before the popup is hidden.
    void OnClose() override { Write(std::string("OnClose shown=") + (Owner().ActiveSelf() ? "1" : "0")); }
    void Write(const std::string& line) {
        if (_log) _log->push_back(line);
    }

private:
    std::vector<std::string>* _log;
};

// Hooks, bound functions and subscriptions all write into one log, so a test can compare the whole
// order of steps with a single list. The flags inside the lines keep the state at the moment of
// each step, which is gone once Close has returned.
struct PopupFixture : ::testing::Test {
    RecordingPopup& MakePopup(const std::string& name, float animCloseTime, bool shown = true) {
        SceneObject& object = world.Create(name, &root);
        auto& popup = object.AddComponent<RecordingPopup>(&log);
        popup.animCloseTime = animCloseTime;
        popup.onOpen.Bind([this] { log.push_back("onOpen"); });
        popup.EventOnOpen.Subscribe([this] { log.push_back("EventOnOpen"); });
        // Expected to log closing=0: the trigger fires before the popup counts as closing, even
        // when there is a wait to follow.
        popup.triggerAnimClose.Bind([this, &popup] {
            log.push_back(std::string("triggerAnimClose closing=") + (popup.Closing() ? "1" : "0"));
        });
        // Expected to log shown=0, so whatever is bound here finds the popup already hidden.
        popup.onClosed.Bind([this, &popup] {
            log.push_back(std::string("onClosed shown=") + (popup.Showing() ? "1" : "0"));
        });
        // Expected to log closing=1: the flag is still up while this event runs, though it is down
        // again once the close has finished.
        popup.EventOnClose.Subscribe([this, &popup] {
            log.push_back(std::string("EventOnClose closing=") + (popup.Closing() ? "1" : "0"));
        });
        object.SetActive(shown);
        return popup;
    }
    // The name is captured by value because the callback may run many frames later, when the
    // argument is gone.
    std::function<void()> Callback(const std::string& name) {
        return [this, name] { log.push_back(name); };
    }

    // Members go in reverse order, so the world and its popups, which hold a pointer to this log,
    // are destroyed while the log still exists.
    std::vector<std::string> log;
    LogCapture capture;
    TestSupport::TestWorld world;
    // Needs world to be built first. It is the common parent, so sibling indexes in the tests
    // count popups alone.
    SceneObject& root = world.Create("Popups");
};

TEST_F(PopupFixture, OpenMovesOnTopShowsThenCallsOnOpenThenTheTwoEvents) {
    RecordingPopup& a = MakePopup("A", 0, false);
    // B is the second child, at index 1. Without it A would be last from the start and the move
    // could not be seen.
    MakePopup("B", 0, false);
    a.Open();
    EXPECT_EQ(log, (std::vector<std::string>{"OnOpen shown=1 last=1", "onOpen", "EventOnOpen"}));
    EXPECT_TRUE(a.Showing());
    EXPECT_EQ(a.Owner().SiblingIndex(), 1);
}

TEST_F(PopupFixture, OpeningAShownPopupRepeatsEveryStep) {
    RecordingPopup& a = MakePopup("A", 0, true);
    MakePopup("B", 0, true);
    a.Open();
    a.Open();
    EXPECT_EQ(std::count(log.begin(), log.end(), "onOpen"), 2);
    EXPECT_EQ(std::count(log.begin(), log.end(), "EventOnOpen"), 2);
    EXPECT_EQ(a.Owner().SiblingIndex(), 1);
}

TEST_F(PopupFixture, WithoutACloseTimeEverythingHappensBeforeCloseReturns) {
    RecordingPopup& a = MakePopup("A", 0);
    a.Close(Callback("callback"));
    // The hooks run around the hiding: trigger and OnClose before it, onClosed and EventOnClose
    // after it, and the caller's callback at the very end.
    EXPECT_EQ(log, (std::vector<std::string>{"triggerAnimClose closing=0", "OnClose shown=1", "onClosed shown=0",
                                             "EventOnClose closing=1", "callback"}));
    EXPECT_FALSE(a.Showing());
    EXPECT_FALSE(a.Closing());
}

TEST_F(PopupFixture, ANegativeCloseTimeAlsoClosesAtOnce) {
    RecordingPopup& a = MakePopup("A", -1);
    a.Close(Callback("callback"));
    EXPECT_FALSE(a.Showing());
    EXPECT_EQ(log.back(), "callback");
}

TEST_F(PopupFixture, ACloseWaitsItsTimeInGameTimeThenHidesInTheFirstFrameAtOrAfterIt) {
    RecordingPopup& a = MakePopup("A", 0.5f);
    a.Close(Callback("callback"));
    EXPECT_EQ(log, (std::vector<std::string>{"triggerAnimClose closing=0"}));
    EXPECT_TRUE(a.Showing());
    EXPECT_TRUE(a.Closing());
    // A frame is 1/60 s, so 29 frames fall just short of the 0.5 s wait and the 30th reaches it.
    world.Step(29);  // 0.483 s
    EXPECT_TRUE(a.Showing());
    world.Step();  // 0.5 s
    EXPECT_FALSE(a.Showing());
    EXPECT_FALSE(a.Closing());
    EXPECT_EQ(log, (std::vector<std::string>{"triggerAnimClose closing=0", "OnClose shown=1", "onClosed shown=0",
                                             "EventOnClose closing=1", "callback"}));
}

TEST_F(PopupFixture, AtTimeScaleZeroTheCloseWaitsUntilGameTimeRunsAgain) {
    RecordingPopup& a = MakePopup("A", 0.5f);
    Time::SetTimeScale(0);
    a.Close(Callback("callback"));
    world.Step(600);  // ten seconds of real time
    EXPECT_TRUE(a.Showing());
    EXPECT_TRUE(a.Closing());
    EXPECT_EQ(std::count(log.begin(), log.end(), "callback"), 0);
    Time::SetTimeScale(1);
    world.StepSeconds(0.5f);
    EXPECT_FALSE(a.Showing());
    EXPECT_EQ(std::count(log.begin(), log.end(), "callback"), 1);
}

TEST_F(PopupFixture, ASecondCloseWhileClosingIsRefusedAndItsCallbackNeverCalled) {
    RecordingPopup& a = MakePopup("A", 0.3f);
    a.Close(Callback("first"));
    a.Close(Callback("second"));
    // The refusal comes before any step of the close, so the trigger is logged once and the first
    // close keeps its own callback.
    EXPECT_EQ(capture.Count("Cannot Close Because Closing = true!"), 1u);
    EXPECT_EQ(std::count(log.begin(), log.end(), "triggerAnimClose closing=0"), 1);
    world.StepSeconds(1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "first"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "second"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "onClosed shown=0"), 1);
}

TEST_F(PopupFixture, ClosingAHiddenPopupOnlyWarns) {
    RecordingPopup& a = MakePopup("A", 0, false);
    a.Close(Callback("callback"));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "Cannot Close Because Showing = false!"));
    // The empty log also shows that creating a hidden popup runs none of the recorded steps.
    EXPECT_TRUE(log.empty());
}

// Each state and operation of the state table, with the state it leads to.
enum class State { Hidden, Shown, Closing };
struct Transition {
    State from;
    bool open;  // else a close
    State to;
    const char* warning;  // logged, or null
};

// Showing is tested first, so a hidden popup reads as Hidden whatever its closing flag says. A
// flag left up on a hidden popup has to be found another way, such as by opening and closing it
// again.
State StateOf(const Popup& popup) {
    if (!popup.Showing()) return State::Hidden;
    return popup.Closing() ? State::Closing : State::Shown;
}

TEST_F(PopupFixture, TheStateTable) {
    const Transition table[] = {
        {State::Hidden, true, State::Shown, nullptr},
        {State::Hidden, false, State::Hidden, "Cannot Close Because Showing = false!"},
        {State::Shown, true, State::Shown, nullptr},
        {State::Shown, false, State::Closing, nullptr},
        // Opening does not cancel a waiting close.
        {State::Closing, true, State::Closing, nullptr},
        {State::Closing, false, State::Closing, "Cannot Close Because Closing = true!"},
    };
    for (const Transition& row : table) {
        // Each row gets a popup of its own. No frame is stepped in the loop, so the 0.25 s wait
        // cannot run out and a close from Shown is seen as Closing, not Hidden.
        RecordingPopup& popup = MakePopup("P", 0.25f, row.from != State::Hidden);
        if (row.from == State::Closing) popup.Close();
        ASSERT_EQ(StateOf(popup), row.from);
        // Drops what the set-up logged, so that the checks below see the output of the one
        // operation under test.
        capture.Clear();
        if (row.open) popup.Open();
        else popup.Close();
        EXPECT_EQ(StateOf(popup), row.to) << "from " << static_cast<int>(row.from) << (row.open ? " open" : " close");
        // A row without a warning demands that nothing at all was captured, not just that no known
        // warning appeared.
        if (row.warning) EXPECT_TRUE(capture.Contains(LogLevel::Warning, row.warning));
        else EXPECT_TRUE(capture.Lines().empty());
        popup.Owner().Destroy();
    }
}

TEST_F(PopupFixture, AnOpenDuringTheWaitDoesNotStopTheCloseFromHidingThePopup) {
    RecordingPopup& a = MakePopup("A", 0.3f);
    a.Close(Callback("callback"));
    // 6 frames are 0.1 s; with the 0.3 s after the open, 0.4 s have passed, more than the wait
    // needs.
    world.Step(6);
    a.Open();
    world.StepSeconds(0.3f);
    EXPECT_FALSE(a.Showing());
    EXPECT_EQ(std::count(log.begin(), log.end(), "callback"), 1);
}

TEST_F(PopupFixture, HidingThePopupDuringTheWaitStopsTheCloseWithoutLeavingItStuck) {
    RecordingPopup& a = MakePopup("A", 0.3f);
    a.Close(Callback("stopped"));
    world.Step(3);
    // Turned off after 0.05 s of the 0.3 s wait. The second that follows would be long enough for
    // a surviving wait to log its callback.
    a.Owner().SetActive(false);
    world.StepSeconds(1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "stopped"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "onClosed shown=0"), 0);
    EXPECT_EQ(StateOf(a), State::Hidden);
    // Shown again, it closes normally.
    a.Open();
    // This is the check for a leftover closing flag: if it were still up, this close would be
    // refused and "closed" would never be logged.
    a.Close(Callback("closed"));
    world.StepSeconds(0.3f);
    EXPECT_FALSE(a.Showing());
    EXPECT_EQ(std::count(log.begin(), log.end(), "closed"), 1);
}

TEST_F(PopupFixture, HidingTheParentDuringTheWaitLeavesThePopupShownAndClosable) {
    RecordingPopup& a = MakePopup("A", 0.3f);
    a.Close(Callback("stopped"));
    // The popup's own active flag stays on while its parent is off. The wait stops all the same,
    // and since the popup is not hidden, StateOf can show directly that the closing flag was
    // cleared.
    root.SetActive(false);
    world.StepSeconds(1);
    root.SetActive(true);
    EXPECT_EQ(StateOf(a), State::Shown);
    a.Close(Callback("closed"));
    world.StepSeconds(0.3f);
    EXPECT_FALSE(a.Showing());
    EXPECT_EQ(std::count(log.begin(), log.end(), "closed"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "stopped"), 0);
}

TEST_F(PopupFixture, UnderAParentThatIsOffAnImmediateCloseStillHides) {
    RecordingPopup& a = MakePopup("A", 0);
    root.SetActive(false);
    a.Close(Callback("callback"));
    EXPECT_FALSE(a.Showing());
    // The callback proves that the close was accepted: Showing does not turn false because a
    // parent is off.
    EXPECT_EQ(log.back(), "callback");
}

TEST_F(PopupFixture, SubscriptionsToTheCodeEventsCanBeRemoved) {
    RecordingPopup& a = MakePopup("A", 0, false);
    int opens = 0;
    int closes = 0;
    // The connections are declared after the counters they write to, so they are dropped first
    // when the test ends.
    Platform::ScopedConnection open = a.SubscribeEventOnOpen([&] { ++opens; });
    Platform::ScopedConnection close = a.SubscribeEventOnClose([&] { ++closes; });
    a.Open();
    a.Close();
    // Two ways to drop a subscription are covered: Reset, and assigning an empty connection over
    // the old one. The second open and close must leave both counters at 1.
    open.Reset();
    close = {};
    a.Open();
    a.Close();
    EXPECT_EQ(opens, 1);
    EXPECT_EQ(closes, 1);
}

}  // namespace PopupTests

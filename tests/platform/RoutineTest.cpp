// Frame routines: when each wait ends, nesting, and stopping with the owner.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/FrameRoutine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "support/TestWorld.h"

using namespace Platform;

namespace {

// Starts small coroutines on a Host component and steps the world to see in which frame they go
// on. The routines report through references to locals of the test, which therefore have to
// outlive them. StartRoutine runs a body up to its first wait, and each later step resumes it once
// its wait is over. Where the end of a routine matters, a guard object inside the coroutine clears
// or starts something from its destructor, which shows when the frame is destroyed. RunningCount
// then tells whether the engine still holds any.
class Host : public Component {};

// Joins each step with the frame it ran in, such as "begin@0", so one comparison checks both order
// and timing.
struct Trace {
    std::vector<std::string> steps;
    void Note(const std::string& step) { steps.push_back(step + "@" + std::to_string(Time::FrameCount())); }
};

FrameRoutine FrameWaiter(Trace& trace) {
    trace.Note("begin");
    co_await NextFrame();
    trace.Note("frame");
    // Waits for the end of the frame it is already in, so this note has the same frame number as
    // the one before.
    co_await WaitEndOfFrame();
    trace.Note("end-of-frame");
}

TEST(FrameRoutine, RunsAtOnceUpToItsFirstWait) {
    TestSupport::TestWorld world;
    Trace trace;
    auto& host = world.Create("host").AddComponent<Host>();
    RoutineHandle handle = host.StartRoutine(FrameWaiter(trace));
    EXPECT_EQ(trace.steps, (std::vector<std::string>{"begin@0"}));
    EXPECT_TRUE(handle.IsRunning());
    world.Step();
    EXPECT_EQ(trace.steps, (std::vector<std::string>{"begin@0", "frame@1", "end-of-frame@1"}));
    EXPECT_FALSE(handle.IsRunning());
}

FrameRoutine GameSecondsWaiter(bool& done) {
    co_await WaitSeconds(1.0f);
    done = true;
}

FrameRoutine RealSecondsWaiter(bool& done) {
    co_await WaitRealSeconds(1.0f);
    done = true;
}

TEST(FrameRoutine, GameSecondsStandStillAtTimeScaleZeroRealSecondsDoNot) {
    TestSupport::TestWorld world;
    auto& host = world.Create("host").AddComponent<Host>();
    bool gameDone = false;
    bool realDone = false;
    host.StartRoutine(GameSecondsWaiter(gameDone));
    host.StartRoutine(RealSecondsWaiter(realDone));
    // Both routines are already waiting when the scale changes, so the scale has to act on waits
    // in progress.
    Time::SetTimeScale(0);
    world.Step(120);
    EXPECT_FALSE(gameDone);
    EXPECT_TRUE(realDone);
    Time::SetTimeScale(1);
    // The game wait needs 60 frames of 1/60 second. That it is unfinished after 59 shows that the
    // 120 frames at scale zero added nothing.
    world.Step(59);
    EXPECT_FALSE(gameDone);
    world.Step(1);
    EXPECT_TRUE(gameDone);
}

FrameRoutine Child(Trace& trace) {
    trace.Note("child-begin");
    co_await NextFrame();
    trace.Note("child-end");
}

FrameRoutine Parent(Trace& trace) {
    trace.Note("parent-begin");
    // Awaiting a routine runs it in place: the child begins in the same frame, and the parent goes
    // on in the frame in which the child ends.
    co_await Child(trace);
    trace.Note("parent-after-child");
    co_await Child(trace);
    trace.Note("parent-end");
}

TEST(FrameRoutine, NestedRoutineRunsToItsEndBeforeTheParentGoesOn) {
    TestSupport::TestWorld world;
    Trace trace;
    auto& host = world.Create("host").AddComponent<Host>();
    host.StartRoutine(Parent(trace));
    // The sequence is over in frame 2; the third step would expose a routine that ran on.
    world.Step(3);
    EXPECT_EQ(trace.steps, (std::vector<std::string>{"parent-begin@0", "child-begin@0", "child-end@1",
                                                     "parent-after-child@1", "child-begin@1", "child-end@2",
                                                     "parent-end@2"}));
}

// Takes the flag as a shared pointer by value, so it can still be read after the coroutine is
// gone.
FrameRoutine Counter(int& count, std::shared_ptr<bool> alive) {
    struct Guard {
        std::shared_ptr<bool> flag;
        // The loop below never ends by itself, so this runs when the suspended frame is destroyed
        // from outside.
        ~Guard() { *flag = false; }
    } guard{alive};
    while (true) {
        ++count;
        co_await NextFrame();
    }
}

TEST(FrameRoutine, StopsWhenItsObjectIsDeactivatedOrDestroyedNotWhenTheComponentIsDisabled) {
    TestSupport::TestWorld world;
    auto& object = world.Create("host");
    auto& host = object.AddComponent<Host>();
    int count = 0;
    auto alive = std::make_shared<bool>(true);
    host.StartRoutine(Counter(count, alive));
    host.SetEnabled(false);
    world.Step(2);
    // One count at the start and one for each of the two frames: disabling the component has not
    // stopped it.
    EXPECT_EQ(count, 3);
    object.SetActive(false);
    EXPECT_FALSE(*alive);  // the frame and its locals are gone
    world.Step(2);
    EXPECT_EQ(count, 3);

    object.SetActive(true);
    int second = 0;
    auto secondAlive = std::make_shared<bool>(true);
    host.StartRoutine(Counter(second, secondAlive));
    // No step follows before the check, so destroying the object has to end the routine during the
    // call.
    object.Destroy();
    EXPECT_FALSE(*secondAlive);
}

TEST(FrameRoutine, RefusedOnAnInactiveObject) {
    TestSupport::TestWorld world;
    LogCapture capture;
    auto& object = world.Create("host");
    auto& host = object.AddComponent<Host>();
    object.SetActive(false);
    int count = 0;
    RoutineHandle handle = host.StartRoutine(Counter(count, std::make_shared<bool>(true)));
    EXPECT_FALSE(handle.IsRunning());
    // Calling the coroutine function merely creates it. A refused start never enters the body, so
    // not even the count before the first wait happens.
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(capture.Contains("Routine couldn't be started because the object is inactive"));
}

FrameRoutine FlagSetter(bool& shooting, bool& release) {
    shooting = true;
    co_await WaitUntil([&release] { return release; });
    shooting = false;
}

// A routine that owns a name waits on it through a pointer: the condition has nothing to destroy.
FrameRoutine WaitsForItsName(std::string name, const std::string& wanted, const std::string*& seen, int& after) {
    // The parameter is a copy inside the coroutine frame, so its address stays valid across the
    // waits, until the routine ends.
    const std::string* const own = &name;
    co_await WaitUntil([own, &wanted] { return *own == wanted; });
    seen = own;
    ++after;
    co_await WaitWhile([own, &wanted] { return *own == wanted; });
    ++after;
}

TEST(FrameRoutine, WaitConditionsHaveNothingToDestroy) {
    // GCC 12 destroys a lambda temporary of a co_await expression twice: conditions that own
    // something are refused at compile time, those that point at what they read are taken.
    const std::string name = "ball";
    const auto ownsAString = [name] { return name.empty(); };
    const auto ownsAFunction = [f = std::function<bool()>()] { return !f; };
    const auto pointsAtIt = [&name] { return name.empty(); };
    const auto takesAnArgument = [](int value) { return value > 0; };
    // A condition has to be callable without arguments and own nothing that needs destroying. The
    // string copy and both uses of std::function fail the second rule, the one taking an int fails
    // the first; a captured reference and a function pointer pass.
    static_assert(!WaitCondition<decltype(ownsAString)>);
    static_assert(!WaitCondition<decltype(ownsAFunction)>);
    static_assert(!WaitCondition<std::function<bool()>>);
    static_assert(!WaitCondition<decltype(takesAnArgument)>);
    static_assert(WaitCondition<decltype(pointsAtIt)>);
    static_assert(WaitCondition<bool (*)()>);

    TestSupport::TestWorld world;
    auto& host = world.Create("host").AddComponent<Host>();
    std::string wanted = "paddle";
    const std::string* seen = nullptr;
    int after = 0;
    RoutineHandle handle = host.StartRoutine(WaitsForItsName("paddle!", wanted, seen, after));
    world.Step(2);
    EXPECT_EQ(after, 0);
    // The name held by the routine is "paddle!". Making wanted equal ends WaitUntil, and clearing
    // it later makes them differ and ends WaitWhile, so the counter goes from 0 to 1 to 2.
    wanted = "paddle!";
    world.Step();
    EXPECT_EQ(after, 1);
    // Checked while the routine is still waiting. The pointer leads into its frame and must not be
    // followed once it has ended.
    EXPECT_NE(seen, nullptr);
    wanted.clear();
    world.Step();
    EXPECT_EQ(after, 2);
    EXPECT_FALSE(handle.IsRunning());
}

FrameRoutine SelfStopper(Component& host, RoutineHandle& self, int& after) {
    // This wait comes first because self is assigned after StartRoutine returns; before that the
    // handle would not yet refer to this routine.
    co_await NextFrame();
    host.StopRoutine(self);
    ++after;  // runs on to the next wait, as a stop takes effect there
    co_await NextFrame();
    ++after;
}

TEST(FrameRoutine, UntilAndStopFromInside) {
    TestSupport::TestWorld world;
    auto& host = world.Create("host").AddComponent<Host>();
    bool shooting = false;
    bool release = false;
    host.StartRoutine(FlagSetter(shooting, release));
    EXPECT_TRUE(shooting);  // set before StartRoutine returned
    world.Step(5);
    EXPECT_TRUE(shooting);
    release = true;
    world.Step();
    EXPECT_FALSE(shooting);

    int after = 0;
    RoutineHandle self;
    self = host.StartRoutine(SelfStopper(host, self, after));
    world.Step(3);
    EXPECT_EQ(after, 1);
    EXPECT_FALSE(self.IsRunning());
}

// Stays unfinished until the test sets the flag, so the test decides in which frame the wait can
// end.
struct ManualOperation : IAsyncOperation {
    bool done = false;
    bool IsDone() const override { return done; }
};

// The shared pointer is a parameter by value, which keeps the operation alive for as long as the
// routine waits.
FrameRoutine OperationWaiter(std::shared_ptr<const IAsyncOperation> op, bool& finished) {
    co_await WaitFor(op);
    finished = true;
}

TEST(FrameRoutine, WaitsForAnOperation) {
    TestSupport::TestWorld world;
    auto& host = world.Create("host").AddComponent<Host>();
    auto op = std::make_shared<ManualOperation>();
    bool finished = false;
    host.StartRoutine(OperationWaiter(op, finished));
    world.Step(3);
    EXPECT_FALSE(finished);
    op->done = true;
    world.Step();
    EXPECT_TRUE(finished);
}

// Waits on a condition that stops the routine it belongs to (and says whether it holds).
FrameRoutine StoppedByItsCondition(Component& host, RoutineHandle& self, bool answer, bool waitWhile,
                                   std::shared_ptr<bool> alive, int& after) {
    struct Guard {
        std::shared_ptr<bool> flag;
        ~Guard() { *flag = false; }
    } guard{alive};
    // Lets StartRoutine return and fill in self before the condition uses it.
    co_await NextFrame();
    auto condition = [&host, &self, answer, waitWhile] {
        host.StopRoutine(self);
        // With answer true the wait would be over in both forms: WaitUntil then gets true and
        // WaitWhile gets false. With answer false both would go on waiting.
        return waitWhile ? !answer : answer;
    };
    if (waitWhile) co_await WaitWhile(condition);
    else co_await WaitUntil(condition);
    ++after;
}

TEST(FrameRoutine, AConditionThatStopsItsOwnRoutineEndsItCleanly) {
    struct Case {
        bool answer;     // what the condition says after stopping
        bool waitWhile;  // WaitWhile rather than WaitUntil
    };
    for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        TestSupport::TestWorld world;
        auto& host = world.Create("host").AddComponent<Host>();
        RoutineHandle self;
        auto alive = std::make_shared<bool>(true);
        int after = 0;
        self = host.StartRoutine(StoppedByItsCondition(host, self, c.answer, c.waitWhile, alive, after));
        world.Step(4);
        EXPECT_FALSE(self.IsRunning()) << c.answer << c.waitWhile;
        EXPECT_FALSE(*alive) << "the frame is gone";
        // Holds for all four cases: even when the condition says the wait is over, the stop it has
        // just made wins.
        EXPECT_EQ(after, 0) << "nothing after the stopped wait runs";
        EXPECT_EQ(world.Engine().Routines().RunningCount(), 0u);
    }
}

FrameRoutine StopsItselfThenWaitsOnWhatHolds(Component& host, int& after) {
    co_await NextFrame();
    host.StopAllRoutines();
    ++after;
    co_await WaitUntil([] { return true; });  // holds at once, yet the routine ends here
    ++after;
}

// Stops a different routine from within a running one, so the set of routines changes while the
// engine is stepping them.
FrameRoutine Stopper(Component& host, RoutineHandle& victim, bool& stopped) {
    co_await NextFrame();
    host.StopRoutine(victim);
    stopped = true;
}

FrameRoutine DestroysItsObjectInItsCondition(Component& host, int& after) {
    co_await WaitUntil([&host] {
        // Ends the component's object, and the routine with it, while the condition is still being
        // evaluated. Returning true afterwards must not resume the body.
        host.Owner().Destroy();
        return true;
    });
    ++after;
}

TEST(FrameRoutine, StoppedFromItsBodyOrAnotherRoutineOrByItsObjectGoingItEndsAtItsWait) {
    TestSupport::TestWorld world;
    auto& host = world.Create("host").AddComponent<Host>();
    int after = 0;
    RoutineHandle own = host.StartRoutine(StopsItselfThenWaitsOnWhatHolds(host, after));
    world.Step(3);
    // The count made after StopAllRoutines still happens, the one after the wait does not.
    EXPECT_EQ(after, 1);
    EXPECT_FALSE(own.IsRunning());

    int count = 0;
    auto alive = std::make_shared<bool>(true);
    RoutineHandle victim = host.StartRoutine(Counter(count, alive));
    bool stopped = false;
    host.StartRoutine(Stopper(host, victim, stopped));
    world.Step(3);
    EXPECT_TRUE(stopped);
    EXPECT_FALSE(*alive);
    EXPECT_FALSE(victim.IsRunning());

    auto& doomed = world.Create("doomed").AddComponent<Host>();
    int doomedAfter = 0;
    world.Step();
    doomed.StartRoutine(DestroysItsObjectInItsCondition(doomed, doomedAfter));
    EXPECT_EQ(doomedAfter, 0);
    world.Step(2);
    EXPECT_EQ(doomedAfter, 0);
    // Nothing is left: the stopper ran to its end, and the others were stopped or went with their
    // object.
    EXPECT_EQ(world.Engine().Routines().RunningCount(), 0u);
}

// Counts its frames until stopped; at its end (its frame destroyed) it starts a routine on next.
struct StartsAnotherWhenItEnds {
    Component* next = nullptr;
    int* nextFrames = nullptr;
    // Runs while the engine is taking a routine down, so it starts a new one in the middle of a
    // stop. With next null nothing is started.
    ~StartsAnotherWhenItEnds() {
        if (next) next->StartRoutine(FrameCounter(*nextFrames));
    }
    // Waits before it counts, so the number equals the frames stepped since the start; Counter
    // above is one ahead.
    static FrameRoutine FrameCounter(int& frames) {
        while (true) {
            co_await NextFrame();
            ++frames;
        }
    }
};

FrameRoutine CountsThenStartsOn(int& frames, Component* next, int* nextFrames) {
    // Lives in the coroutine frame, and the endless loop never leaves its scope, so its destructor
    // waits for the routine to be stopped.
    StartsAnotherWhenItEnds atEnd{next, nextFrames};
    while (true) {
        co_await NextFrame();
        ++frames;
    }
}

TEST(FrameRoutine, StoppingOneComponentsRoutinesLeavesTheOthersAndCatchesOnesItsEndingStarts) {
    TestSupport::TestWorld world;
    auto& ball = world.Create("ball").AddComponent<Host>();
    auto& other = world.Create("other").AddComponent<Host>();
    int a = 0, b = 0, c = 0, again = 0, elsewhere = 0;
    other.StartRoutine(StartsAnotherWhenItEnds::FrameCounter(c));
    // Ending the first of ball's routines starts another of ball's; ending the second starts one of other's.
    ball.StartRoutine(CountsThenStartsOn(a, &ball, &again));
    ball.StartRoutine(CountsThenStartsOn(b, &other, &elsewhere));
    world.Step(2);
    // Both endings happen within this call. The routine the first starts on ball has to be stopped
    // too, while the one the second starts on other has to survive.
    ball.StopAllRoutines();
    world.Step(2);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(again, 0);      // started by an ending of ball's and stopped with them
    EXPECT_EQ(elsewhere, 2);  // other's keeps running
    // Two frames before the stop and two after it: the routine on the other component has missed
    // none.
    EXPECT_EQ(c, 4);
    // The two left are the ones on other, counting c and elsewhere.
    EXPECT_EQ(world.Engine().Routines().RunningCount(), 2u);
}

}  // namespace

// The anti-repeat window: per clip, in real time, measured from the last play that went through.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "services/SoundManager.h"
#include "services/SoundManagerEvent.h"
#include "services/SoundPlayEffectAntiImmediately.h"
#include "support/TestWorld.h"

using namespace Platform;
using namespace Packs::SoundManager;

namespace {

// Counts what reaches the manager.
class CountingManager : public ISoundManager {
public:
    // An unseen clip starts at 0 in the map, so its first call gives 1. Reading a clip that never
    // arrived gives 0 in the same way, which the tests use for refused triggers.
    void PlayEffect(const AudioClip* clip) override { ++effects[clip]; }
    AudioSource* PlayLoop(const AudioClip*) override { return nullptr; }
    void StopLoop(AudioSource*) override {}
    void StopLoop(const AudioClip*) override {}
    std::map<const AudioClip*, int> effects;
};

std::unique_ptr<AudioClip> Tone(const char* name) {
    return AudioClip::Synthesize(name, {{{Waveform::Sine, 0, 0.05f, 880, 0, 0.3f}}});
}

struct AntiRepeatFixture : ::testing::Test {
    // Chains the guard to the event and the event to the counting manager, so each trigger the
    // guard lets through adds one to that clip's count.
    AntiRepeatFixture() {
        event.SetSoundManager(&manager);
        guard.soundManagerEvent = &event;
    }
    // Runs fixed frames until the real clock reads at least seconds since start.
    void StepTo(double seconds) {
        while (SoundPlayEffectAntiImmediately::GetTime() < seconds - 1e-6) world.Step();
    }
    CountingManager manager;
    SoundManagerEvent event;
    SoundPlayEffectAntiImmediately guard;
    std::unique_ptr<AudioClip> hit = Tone("BallHit");
    std::unique_ptr<AudioClip> item = Tone("Item");
    TestSupport::TestWorld world;
};

// The third trigger tells the two possible rules apart. It comes 0.067 s after the refused one at
// 5.05, so it would be refused too if refusals restarted the window. The last comes 0.133 s after
// 5.1167 and passes, so the totals run 1, 1, 2, 2, 3.
TEST_F(AntiRepeatFixture, TheWindowRestartsOnlyWhenAPlayGoesThrough) {
    guard.deltaTime = 0.1f;
    struct Trigger {
        double at;  // seconds of real time
        bool plays;
    };
    // 5.00 plays; 5.05 is too soon; 5.1167 is 0.1167 after 5.00; 5.15 is too soon after 5.1167.
    const Trigger triggers[] = {{5.0, true}, {5.05, false}, {307 / 60.0, true}, {5.15, false}, {5.25, true}};
    int expected = 0;
    for (const Trigger& trigger : triggers) {
        SCOPED_TRACE(trigger.at);
        StepTo(trigger.at);
        guard.PlayEffect(hit.get());
        if (trigger.plays) {
            ++expected;
            // The tolerance is far below a frame of 0.0167 s, so the recorded time has to be that
            // of this very frame.
            EXPECT_NEAR(guard.GetPlayTime(hit.get()), trigger.at, 1e-4);
        }
        EXPECT_EQ(manager.effects[hit.get()], expected);
    }
}

TEST_F(AntiRepeatFixture, ABurstInOneFrameGivesOneSoundAndClipsDoNotBlockEachOther) {
    guard.deltaTime = 0.05f;
    StepTo(2);
    // The world is not stepped inside this loop, so the 39 later triggers come 0 s after the
    // first.
    for (int i = 0; i < 40; ++i) guard.PlayEffect(hit.get());
    guard.PlayEffect(item.get());
    EXPECT_EQ(manager.effects[hit.get()], 1);
    EXPECT_EQ(manager.effects[item.get()], 1);

    // Hits every frame for a second: one sound per window, not one per frame.
    for (int frame = 0; frame < 60; ++frame) {
        world.Step();
        for (int i = 0; i < 5; ++i) guard.PlayEffect(hit.get());
    }
    // 0.05 s is three frames of 1/60 s, or four when rounding puts the third just short.
    EXPECT_GE(manager.effects[hit.get()], 1 + 15);
    // 60 frames hold 15 windows of four frames or 20 of three. The extra 1 is the play before the
    // loop.
    EXPECT_LE(manager.effects[hit.get()], 1 + 20);
}

TEST_F(AntiRepeatFixture, WithoutAWindowEveryTriggerPlays) {
    // The three triggers of one frame are 0 s apart, exactly the size of the window, so an elapsed
    // time equal to the window has to pass.
    guard.deltaTime = 0;
    for (int i = 0; i < 3; ++i) guard.PlayEffect(hit.get());
    world.Step();
    guard.PlayEffect(hit.get());
    EXPECT_EQ(manager.effects[hit.get()], 4);
}

TEST_F(AntiRepeatFixture, ANeverPlayedClipCountsAsPlayedAtStart) {
    guard.deltaTime = 0.1f;
    EXPECT_EQ(guard.GetPlayTime(hit.get()), 0.0);
    StepTo(0.05);
    guard.PlayEffect(hit.get());
    EXPECT_EQ(manager.effects[hit.get()], 0);
    // One frame past the end of the window, about 0.117 s, so rounding at exactly 0.1 cannot
    // decide the result.
    StepTo(0.1 + 1.0 / 60);
    guard.PlayEffect(hit.get());
    EXPECT_EQ(manager.effects[hit.get()], 1);
}

TEST_F(AntiRepeatFixture, TheWindowRunsInRealTimeWhileTheGameIsFrozen) {
    guard.deltaTime = 0.1f;
    StepTo(1);
    guard.PlayEffect(hit.get());
    // Stops game time only. A window measured in game time would see nothing pass and refuse the
    // second trigger, leaving the count at 1.
    Time::SetTimeScale(0);
    const double gameTime = Time::GameTime();
    world.Step(7);  // 0.117 s of real time, none of game time
    EXPECT_EQ(Time::GameTime(), gameTime);
    guard.PlayEffect(hit.get());
    EXPECT_EQ(manager.effects[hit.get()], 2);
}

TEST_F(AntiRepeatFixture, TwoAssetsKeepSeparateRecords) {
    SoundPlayEffectAntiImmediately slow;
    slow.deltaTime = 1;
    slow.soundManagerEvent = &event;
    guard.deltaTime = 0.05f;
    StepTo(2);
    guard.PlayEffect(hit.get());
    slow.PlayEffect(hit.get());
    // Both guards feed the same event, so this is their combined total. At 2.1 the elapsed 0.1 s
    // is beyond the window of 0.05 but within the one of 1, so only one play is added.
    EXPECT_EQ(manager.effects[hit.get()], 2);
    StepTo(2.1);
    guard.PlayEffect(hit.get());
    slow.PlayEffect(hit.get());
    EXPECT_EQ(manager.effects[hit.get()], 3);
    EXPECT_NEAR(slow.GetPlayTime(hit.get()), 2.0, 1e-4);
}

TEST_F(AntiRepeatFixture, ThroughTheSceneManagerABurstStartsOneSoundOnTheEffectChannel) {
    SoundManagerEvent sceneEvent;
    guard.soundManagerEvent = &sceneEvent;
    guard.deltaTime = 0.05f;
    // Hides the fixture's counting manager of the same name, which receives nothing in this test
    // because the guard now points at sceneEvent.
    auto& manager = world.Create("SoundManager").AddComponent<SoundManager>();
    manager.soundManagerEvent = &sceneEvent;
    // Called by hand once the event is set. The object was not kept inactive during setup, so the
    // creation step cannot be relied on to see that field.
    manager.Init();
    int starts = 0;
    // Captures starts and manager by reference. The connection is declared after both and so is
    // destroyed before them.
    ScopedConnection counting = Connect(AudioSource::OnPlay(), [&](const AudioSource& source, const AudioClip& clip, float) {
        if (&source == manager._effectSource.Get() && &clip == hit.get()) ++starts;
    });
    StepTo(1);
    for (int i = 0; i < 25; ++i) guard.PlayEffect(hit.get());
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(manager._effectSource->OneShotsPlaying(), 1);
}

}  // namespace

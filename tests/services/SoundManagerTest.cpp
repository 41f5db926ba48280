// The sound manager: its channels, registration in the shared asset, and the two switches.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "data/JsonDataStorage.h"
#include "data/SavedDataObjects.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"
#include "services/SoundManager.h"
#include "services/SoundManagerEvent.h"
#include "support/TestWorld.h"

using namespace Platform;
using namespace Packs::SoundManager;
using Packs::DataManager::SavedDataBoolObject;

namespace {

// Builds a clip in memory from a single 440 sine, so the tests need no sound files. The length
// matters to the callers: Click at 0.05 s lasts three frames of 1/60 s, while Music at 2 s has not
// wrapped after the 90 frames one test steps.
std::unique_ptr<AudioClip> Tone(const char* name, float seconds) {
    return AudioClip::Synthesize(name, {{{Waveform::Sine, 0, seconds, 440, 0, 0.3f}}});
}

// Every start of a clip on any source while it lives.
struct PlayRecorder {
    // Keeps plain addresses for identity checks, so an entry is useful only while the source and
    // the clip still exist.
    struct Play {
        const AudioSource* source;
        const AudioClip* clip;
        float volume;
    };
    // The callback writes through this, so a recorder has to stay at the address where it was
    // built.
    PlayRecorder() : connection(Connect(AudioSource::OnPlay(), [this](const AudioSource& s, const AudioClip& c, float v) {
                         plays.push_back({&s, &c, v});
                     })) {}
    // Has to be declared before connection. Members are built in this order and destroyed in
    // reverse, so the list exists for as long as the callback can write to it.
    std::vector<Play> plays;
    ScopedConnection connection;
};

struct SoundFixture : ::testing::Test {
    SoundFixture() {
        storage.fileName = "settings.json";
        // The pairs hold pointers, so the body changes the fixture's own switches and not copies.
        // Both share one storage and differ only by name.
        for (auto [value, name] : {std::pair{&soundOn, "sound_on"}, std::pair{&musicOn, "music_on"}}) {
            value->SetName(name);
            value->sourceData.objTarget = &storage;
            value->defaultValue = true;
        }
    }

    // Sets the switches before the manager exists, so a test can begin with either one off. The
    // returned reference belongs to an object of the world and must not be used after that object
    // is destroyed.
    SoundManager& MakeManager(bool soundIsOn = true, bool musicIsOn = true) {
        soundOn.SetValue(soundIsOn);
        musicOn.SetValue(musicIsOn);
        auto& object = world.Create("SoundManager");
        // Inactive while the component is added, which holds the creation step back until the
        // event and both switches are assigned. On an active object Init could run before those
        // three lines.
        object.SetActive(false);
        auto& manager = object.AddComponent<SoundManager>();
        manager.soundManagerEvent = &event;
        manager.soundOnSwitch = &soundOn;
        manager.musicOnSwitch = &musicOn;
        object.SetActive(true);  // the creation step runs Init
        return manager;
    }

    Packs::DataManager::BaseDataStorage::JsonDataStorage storage;
    SavedDataBoolObject soundOn;
    SavedDataBoolObject musicOn;
    SoundManagerEvent event;
    std::unique_ptr<AudioClip> click = Tone("Click", 0.05f);
    std::unique_ptr<AudioClip> music = Tone("Music", 2.0f);
    std::unique_ptr<AudioClip> otherMusic = Tone("OtherMusic", 2.0f);
    PlayRecorder recorder;
    TestSupport::TestWorld world;  // last: its scene goes first, while the assets above still exist
};

TEST_F(SoundFixture, InitMakesTheMissingChannelsOnTheManagerAndRegistersIt) {
    SoundManager& manager = MakeManager();
    EXPECT_TRUE(manager.Initialized());
    EXPECT_EQ(event.SoundManager(), &manager);
    AudioSource* effect = manager._effectSource.Get();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(&effect->Owner(), &manager.Owner());
    EXPECT_EQ(manager._loopStore.Get(), &manager.Owner());

    // Activation has already run Init. If this call made the channel again, the count below would
    // be 2.
    manager.Init();  // the base part runs once
    EXPECT_EQ(manager.Owner().GetComponents<AudioSource>().size(), 1u);
}

TEST_F(SoundFixture, EditorChannelsAreKept) {
    auto& store = world.Create("Loops");
    // Set up by hand instead of through MakeManager, because both channel fields must be filled
    // before activation. This manager gets no event and no switches, so Init and PlayLoop also run
    // with those fields left at their defaults.
    auto& object = world.Create("SoundManager");
    object.SetActive(false);
    auto& effect = object.AddComponent<AudioSource>();
    auto& manager = object.AddComponent<SoundManager>();
    manager._effectSource = &effect;
    manager._loopStore = &store;
    object.SetActive(true);
    EXPECT_EQ(manager._effectSource.Get(), &effect);
    AudioSource* loop = manager.PlayLoop(music.get());
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(&loop->Owner(), &store);
}

TEST_F(SoundFixture, EffectsPlayOnTheOneChannelOnTopOfEachOther) {
    SoundManager& manager = MakeManager();
    event.PlayEffect(click.get());
    event.PlayEffect(click.get());
    ASSERT_EQ(recorder.plays.size(), 2u);
    for (const auto& play : recorder.plays) {
        EXPECT_EQ(play.source, manager._effectSource.Get());
        EXPECT_EQ(play.clip, click.get());
        EXPECT_FLOAT_EQ(play.volume, 1.0f);
    }
    // Both starts fall in one frame, as the world is not stepped between them. The 0.05 s clip has
    // had no time to end, so the source still counts two.
    EXPECT_EQ(manager._effectSource->OneShotsPlaying(), 2);
    event.PlayEffect(nullptr);
    EXPECT_EQ(recorder.plays.size(), 2u);
}

// A muted effect is still started, at volume 0, so the recorder sees one play and not none. A
// counted start is therefore no proof that anything was heard.
TEST_F(SoundFixture, TheSoundSwitchMutesEffectsWithoutSkippingThem) {
    SoundManager& manager = MakeManager(false, true);
    EXPECT_FLOAT_EQ(manager.SoundVolume(), 0.0f);
    event.PlayEffect(click.get());
    ASSERT_EQ(recorder.plays.size(), 1u);
    EXPECT_EQ(recorder.plays[0].source, manager._effectSource.Get());
    EXPECT_FLOAT_EQ(recorder.plays[0].volume, 0.0f);

    soundOn.SetValue(true);
    EXPECT_FLOAT_EQ(manager.SoundVolume(), 1.0f);
    event.PlayEffect(click.get());
    EXPECT_FLOAT_EQ(recorder.plays.back().volume, 1.0f);
}

TEST_F(SoundFixture, PlayingALoopTwiceRestartsItsOneChannel) {
    SoundManager& manager = MakeManager();
    AudioSource* first = event.PlayLoop(music.get());
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->Loop());
    EXPECT_FALSE(first->PlayOnAwake());
    EXPECT_EQ(first->Clip(), music.get());
    EXPECT_FLOAT_EQ(first->Volume(), 1.0f);
    // 30 frames are about 0.5 s, clear of the 0.4 s bound. This shows that playback advances, so
    // the reading of 0 further down comes from a restart.
    world.Step(30);
    EXPECT_GT(first->PlaybackTime(), 0.4f);

    AudioSource* again = event.PlayLoop(music.get());
    EXPECT_EQ(again, first);
    EXPECT_FLOAT_EQ(first->PlaybackTime(), 0.0f);  // from the beginning
    // The clip decides the channel: the second request reuses the entry, so there is one entry but
    // two recorded starts. Another clip then gets an entry and a source of its own.
    EXPECT_EQ(manager.LoopDict().size(), 1u);
    EXPECT_EQ(recorder.plays.size(), 2u);

    event.PlayALoop(otherMusic.get());
    EXPECT_EQ(manager.LoopDict().size(), 2u);
    EXPECT_NE(manager.GetLoopingSource(otherMusic.get()), first);
    EXPECT_EQ(manager.GetLoopingSource(click.get()), nullptr);
}

TEST_F(SoundFixture, TheMusicSwitchMutesALoopAndUnmutesItWithoutARestart) {
    SoundManager& manager = MakeManager();
    AudioSource* loop = event.PlayLoop(music.get());
    ASSERT_NE(loop, nullptr);
    world.Step(60);
    // Taken before the switch is touched, so that the later comparison can tell unmuting from a
    // new start.
    const size_t starts = recorder.plays.size();

    musicOn.SetValue(false);
    EXPECT_FLOAT_EQ(loop->Volume(), 0.0f);
    EXPECT_FLOAT_EQ(manager.MusicVolume(), 0.0f);
    EXPECT_TRUE(loop->IsPlaying());
    world.Step(30);
    musicOn.SetValue(true);
    EXPECT_FLOAT_EQ(loop->Volume(), 1.0f);
    EXPECT_TRUE(loop->IsPlaying());
    EXPECT_EQ(recorder.plays.size(), starts);  // not started again
    // 60 audible frames and 30 muted ones make 90 / 60 = 1.5 s. A loop paused while muted would
    // read about 1.0, one restarted on unmuting 0. The tolerance is slightly more than one frame.
    EXPECT_NEAR(loop->PlaybackTime(), 1.5f, 0.02f);

    musicOn.SetValue(false);
    EXPECT_FLOAT_EQ(event.PlayLoop(otherMusic.get())->Volume(), 0.0f);  // new channels follow too
}

TEST_F(SoundFixture, MusicStartsMutedWhenTheSwitchIsOff) {
    SoundManager& manager = MakeManager(true, false);
    EXPECT_FLOAT_EQ(manager.MusicVolume(), 0.0f);
    EXPECT_FLOAT_EQ(manager.SoundVolume(), 1.0f);
    AudioSource* loop = event.PlayLoop(music.get());
    EXPECT_FLOAT_EQ(loop->Volume(), 0.0f);
    EXPECT_TRUE(loop->IsPlaying());
}

TEST_F(SoundFixture, StopLoopByClipOrBySource) {
    MakeManager();
    AudioSource* a = event.PlayLoop(music.get());
    AudioSource* b = event.PlayLoop(otherMusic.get());
    event.StopLoop(music.get());
    EXPECT_FALSE(a->IsPlaying());
    EXPECT_TRUE(b->IsPlaying());
    event.StopLoop(b);
    EXPECT_FALSE(b->IsPlaying());
    event.StopLoop(click.get());  // never looped: nothing happens
    // The cast picks the overload. A bare nullptr fits the source and the clip version equally
    // well and would not compile.
    event.StopLoop(static_cast<AudioSource*>(nullptr));
}

TEST_F(SoundFixture, RepeatedInitLeavesOneSubscriptionPerSwitch) {
    SoundManager& manager = MakeManager();
    manager.Init();
    manager.Init();
    // Init has now run three times, once on activation and twice here. A subscription added by
    // each run would give 3.
    EXPECT_EQ(soundOn.OnDataChanged.SubscriberCount(), 1u);
    EXPECT_EQ(musicOn.OnDataChanged.SubscriberCount(), 1u);
    EXPECT_EQ(event.SoundManager(), &manager);
}

TEST_F(SoundFixture, WithoutAManagerSoundsAreDropped) {
    event.PlayEffect(click.get());
    EXPECT_EQ(event.PlayLoop(music.get()), nullptr);
    event.StopLoop(music.get());
    EXPECT_TRUE(recorder.plays.empty());
}

TEST_F(SoundFixture, AGoneManagerIsNeitherCalledNorCalledBack) {
    SoundManager& manager = MakeManager();
    manager.Owner().Destroy();
    // The checks describe the state one frame after Destroy, not straight after the call.
    world.Step();
    EXPECT_EQ(event.SoundManager(), nullptr);
    event.PlayEffect(click.get());
    EXPECT_EQ(event.PlayLoop(music.get()), nullptr);
    EXPECT_TRUE(recorder.plays.empty());
    // The switches are fixture members and outlive the manager. A subscription left behind would
    // be called by the SetValue lines below, with its manager already gone.
    EXPECT_EQ(soundOn.OnDataChanged.SubscriberCount(), 0u);
    EXPECT_EQ(musicOn.OnDataChanged.SubscriberCount(), 0u);
    soundOn.SetValue(false);
    musicOn.SetValue(false);

    // The default arguments also turn both switches on again after the two lines above.
    SoundManager& next = MakeManager();  // the next scene's manager takes over
    EXPECT_EQ(event.SoundManager(), &next);
    event.PlayEffect(click.get());
    EXPECT_EQ(recorder.plays.size(), 1u);
}

}  // namespace

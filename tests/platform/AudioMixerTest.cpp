// The mixer sums its channels as SDL's mixing does, and the device plays a clip's samples unchanged.
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioMixer.h"
#include "platform/io/Files.h"

using namespace Platform;

namespace {

// The defaults let a case list samples alone and get full volume without a loop.
struct Voice {
    std::vector<int16_t> samples;
    int volume = AudioMixer::kMaxVolume;
    bool loop = false;
};

// Voice i plays on channel i. outCount may be larger than a clip, and the rest must then be
// silent, or smaller, and the channel must then still be playing.
struct MixCase {
    const char* name;
    std::vector<Voice> voices;
    size_t outCount;
    std::vector<int16_t> expected;
    std::vector<bool> playingAfter;  // by voice
};

TEST(AudioMixer, SumsItsChannelsIntoTheOutput) {
    // Volume 64 halves: 101 gives 50 and -101 gives -50, not -51. In the three-channel case 30000
    // + 30000 clamps to 32767, and -30000 then leaves 2767; clamping only the final sum would give
    // 30000.
    const std::vector<MixCase> cases = {
        {"one channel at full volume", {{{100, -200, 300, -400}}}, 6, {100, -200, 300, -400, 0, 0}, {false}},
        {"volume scales and truncates towards zero", {{{101, -101, 7, 32767}, 64}}, 4, {50, -50, 3, 16383}, {false}},
        {"silent at volume 0", {{{1000, 1000}, 0}}, 2, {0, 0}, {false}},
        {"channels add up", {{{10, 20}}, {{1, -2}}}, 2, {11, 18}, {false, false}},
        {"sums clamp to 16 bits", {{{30000, -30000}}, {{30000, -30000}}}, 2, {32767, -32768}, {false, false}},
        // Clamped as each channel is added: the third brings the clamped sum down.
        {"clamping happens channel by channel", {{{30000}}, {{30000}}, {{-30000}}}, 1, {2767}, {false, false, false}},
        {"a loop starts again within one buffer", {{{1, 2, 3}, AudioMixer::kMaxVolume, true}}, 7, {1, 2, 3, 1, 2, 3, 1}, {true}},
        {"a longer clip goes on in the next buffer", {{{5, 6, 7, 8, 9}}}, 3, {5, 6, 7}, {true}},
    };
    for (const MixCase& c : cases) {
        AudioMixer mixer(4);
        for (size_t i = 0; i < c.voices.size(); ++i) {
            const Voice& v = c.voices[i];
            // The mixer gets a pointer into the case's own samples, which outlive it.
            mixer.Start(static_cast<int>(i), v.samples.data(), v.samples.size(), v.volume, v.loop);
        }
        // Filled with a value no case expects, so a sample that Mix adds to or leaves untouched
        // shows up as a difference.
        std::vector<int16_t> out(c.outCount, 1234);
        mixer.Mix(out.data(), out.size());
        EXPECT_EQ(out, c.expected) << c.name;
        for (size_t i = 0; i < c.playingAfter.size(); ++i) EXPECT_EQ(mixer.IsPlaying(static_cast<int>(i)), c.playingAfter[i]) << c.name;
    }
}

// The second Mix overwrites the first result, 5, 6, 7. It takes the remaining 8 and 9, pads with 0
// and frees the channel.
TEST(AudioMixer, AClipGoesOnWhereTheLastBufferEnded) {
    const std::vector<int16_t> samples = {5, 6, 7, 8, 9};
    AudioMixer mixer(1);
    mixer.Start(0, samples.data(), samples.size(), AudioMixer::kMaxVolume, false);
    std::vector<int16_t> out(3);
    mixer.Mix(out.data(), out.size());
    mixer.Mix(out.data(), out.size());
    EXPECT_EQ(out, (std::vector<int16_t>{8, 9, 0}));
    EXPECT_FALSE(mixer.IsPlaying(0));
}

// The sounds loop, so their channels stay taken until something stops them. With all three taken
// the answer is -1.
TEST(AudioMixer, FreeChannelIsTheLowestSilentOne) {
    const std::vector<int16_t> samples = {1, 2};
    AudioMixer mixer(3);
    EXPECT_EQ(mixer.FreeChannel(), 0);
    mixer.Start(0, samples.data(), samples.size(), 100, true);
    mixer.Start(1, samples.data(), samples.size(), 100, true);
    EXPECT_EQ(mixer.FreeChannel(), 2);
    mixer.Halt(0);
    EXPECT_EQ(mixer.FreeChannel(), 0);
    mixer.Start(0, samples.data(), samples.size(), 100, true);
    mixer.Start(2, samples.data(), samples.size(), 100, true);
    EXPECT_EQ(mixer.FreeChannel(), -1);
    // Nothing to play leaves the channel free; channels out of range are ignored.
    mixer.Start(2, samples.data(), 0, 100, false);
    // Channel 2 was looping until then, so a start with no samples also ends the sound that was
    // there.
    EXPECT_EQ(mixer.FreeChannel(), 2);
    mixer.Start(7, samples.data(), samples.size(), 100, false);
    EXPECT_FALSE(mixer.IsPlaying(7));
}

// SDL's disk driver writes what the device plays to a file, as fast as it is asked to.
class DiskAudio {
public:
    // SDL reads these variables when audio is opened, so this object has to exist before
    // AudioDevice::Open is called.
    explicit DiskAudio(const std::filesystem::path& file) {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "1", 1);
    }
    // Leaves the dummy driver selected, so tests that run later in this process don't write to the
    // file.
    ~DiskAudio() {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        unsetenv("SDL_DISKAUDIOFILE");
        unsetenv("SDL_DISKAUDIODELAY");
    }
};

TEST(AudioDevice, PlaysAClipsSamplesUnchanged) {
    // The process id keeps test runs going on side by side from sharing a file.
    const std::filesystem::path file = std::filesystem::temp_directory_path() / ("bv-audio-" + std::to_string(getpid()) + ".raw");
    std::vector<int16_t> samples;
    // Gives 1, -2, 3 and so on to -3000, then starts again at 1. No sample is 0, so the first
    // non-zero value in the file marks the start of the clip.
    for (int i = 0; i < 6000; ++i) samples.push_back(static_cast<int16_t>((i % 2 ? -1 : 1) * (1 + i % 3000)));
    const AudioClip clip("Pattern", samples);
    {
        // Declared before the device, so the device is gone before the variables change back.
        const DiskAudio disk(file);
        AudioDevice device;
        ASSERT_TRUE(device.Open());
        ASSERT_STREQ(SDL_GetCurrentAudioDriver(), "disk");
        const AudioVoice voice = device.Play(clip, 1.0f, false);
        ASSERT_TRUE(voice.IsValid());
        // The deadline keeps a clip that never ends from hanging the run; the check after the loop
        // then fails.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (device.IsPlaying(voice) && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_FALSE(device.IsPlaying(voice));
        // Closed before the file is read, so the device no longer writes to it.
        device.Close();
    }
    const std::optional<std::string> bytes = ReadFile(file);
    std::filesystem::remove(file);
    ASSERT_TRUE(bytes);
    std::vector<int16_t> played(bytes->size() / sizeof(int16_t));
    std::memcpy(played.data(), bytes->data(), played.size() * sizeof(int16_t));
    // Silence until the clip started, the clip, then silence again.
    size_t start = 0;
    while (start < played.size() && played[start] == 0) ++start;
    // The clip must begin on a whole frame, or left and right would be swapped.
    ASSERT_EQ(start % AudioClip::kChannels, 0u);
    // std::equal below doesn't check the length of its second range, so this has to stop the test
    // first.
    ASSERT_GE(played.size(), start + samples.size());
    EXPECT_TRUE(std::equal(samples.begin(), samples.end(), played.begin() + static_cast<std::ptrdiff_t>(start)));
    EXPECT_TRUE(std::all_of(played.begin() + static_cast<std::ptrdiff_t>(start + samples.size()), played.end(),
                            [](int16_t s) { return s == 0; }));
}

}  // namespace

// Channels of 16-bit samples summed into one output buffer, as the sound device asks for it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Platform {

class AudioMixer {
public:
    static constexpr int kMaxVolume = 128;

    explicit AudioMixer(int channelCount);

    int ChannelCount() const { return static_cast<int>(_channels.size()); }
    // The lowest channel that plays nothing; -1 when all are busy.
    int FreeChannel() const;
    // Plays count interleaved samples from the start on channel, replacing what it played.
    // The samples are read, not copied: they must stay until the channel is halted or ends.
    void Start(int channel, const int16_t* samples, size_t count, int volume, bool loop);
    void SetVolume(int channel, int volume);
    void Halt(int channel);
    bool IsPlaying(int channel) const;
    // Overwrites out with the sum of the playing channels, each scaled by its volume and the
    // sum clamped to 16 bits; channels that reach their end stop, or start again when looping.
    void Mix(int16_t* out, size_t count);

private:
    struct Channel {
        const int16_t* samples = nullptr;  // null: silent
        size_t count = 0;                  // samples in all
        size_t position = 0;               // the next sample to mix
        int volume = kMaxVolume;           // 0..kMaxVolume
        bool loop = false;
    };
    bool Valid(int channel) const { return channel >= 0 && channel < ChannelCount(); }
    static void MixChannel(Channel& channel, int16_t* out, size_t count);

    std::vector<Channel> _channels;
};

}  // namespace Platform

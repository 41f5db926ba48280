// Channel bookkeeping and the summing of their samples.
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cstring>

namespace Platform {

// A channel counts as playing exactly while its samples pointer is set. Start sets it, while Halt
// and the end of a sound that doesn't loop reset the whole channel, which FreeChannel can then
// offer again. Mix moves the playing channels forward through one shared buffer.
AudioMixer::AudioMixer(int channelCount) : _channels(static_cast<size_t>(std::max(0, channelCount))) {}

int AudioMixer::FreeChannel() const {
    for (int channel = 0; channel < ChannelCount(); ++channel) {
        if (!IsPlaying(channel)) return channel;
    }
    return -1;
}

void AudioMixer::Start(int channel, const int16_t* samples, size_t count, int volume, bool loop) {
    if (!Valid(channel)) return;
    // Keeps count above zero on a playing channel; a looping one with no samples would never leave
    // MixChannel's loop.
    if (!samples || count == 0) {
        Halt(channel);
        return;
    }
    _channels[channel] = {samples, count, 0, std::clamp(volume, 0, kMaxVolume), loop};
}

void AudioMixer::SetVolume(int channel, int volume) {
    if (Valid(channel)) _channels[channel].volume = std::clamp(volume, 0, kMaxVolume);
}

void AudioMixer::Halt(int channel) {
    if (Valid(channel)) _channels[channel] = {};
}

bool AudioMixer::IsPlaying(int channel) const { return Valid(channel) && _channels[channel].samples; }

void AudioMixer::Mix(int16_t* out, size_t count) {
    std::memset(out, 0, count * sizeof(int16_t));
    // In channel order, each sum clamped as it is added: the way SDL's mixing adds one buffer to another.
    for (Channel& channel : _channels) {
        if (channel.samples) MixChannel(channel, out, count);
    }
}

void AudioMixer::MixChannel(Channel& channel, int16_t* out, size_t count) {
    size_t done = 0;
    while (done < count && channel.samples) {
        // A looping clip of 3 samples fills 8 as 3, 3 and 2, and the next call resumes at position
        // 2.
        const size_t take = std::min(count - done, channel.count - channel.position);
        const int16_t* in = channel.samples + channel.position;
        for (size_t i = 0; i < take; ++i) {
            const int sum = out[done + i] + in[i] * channel.volume / kMaxVolume;
            // Clamping per channel makes order matter: 30000 + 10000 - 20000 gives 12767, not
            // 20000.
            out[done + i] = static_cast<int16_t>(std::clamp(sum, -32768, 32767));
        }
        done += take;
        channel.position += take;
        if (channel.position < channel.count) continue;
        if (channel.loop) channel.position = 0;
        else channel = {};
    }
}

}  // namespace Platform

// SDL's audio output fed by our mixer, with a token per start, so sources only ever touch what they started.
#include "platform/audio/AudioDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"

namespace Platform {

namespace {
AudioDevice* g_current = nullptr;

int MixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * AudioMixer::kMaxVolume));
}

// Locks the mixer against the device's thread for one change.
class MixerLock {
public:
    explicit MixerLock(SDL_AudioDeviceID device) : _device(device) { SDL_LockAudioDevice(_device); }
    ~MixerLock() { SDL_UnlockAudioDevice(_device); }
    MixerLock(const MixerLock&) = delete;
    MixerLock& operator=(const MixerLock&) = delete;

private:
    SDL_AudioDeviceID _device;
};
}  // namespace

AudioDevice::AudioDevice() : _mixer(kChannelCount), _previous(g_current) { g_current = this; }

AudioDevice::~AudioDevice() {
    Close();
    if (g_current == this) g_current = _previous;
}

AudioDevice* AudioDevice::Current() { return g_current; }

void AudioDevice::Fill(void* user, uint8_t* stream, int bytes) {
    static_cast<AudioMixer*>(user)->Mix(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(bytes) / sizeof(int16_t));
}

bool AudioDevice::Open() {
    if (_open) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Info(std::string("Audio is off: ") + SDL_GetError());
        return false;
    }
    _startedAudio = true;
    // Our clips are 16-bit stereo at 44.1 kHz; SDL converts for devices that want otherwise.
    SDL_AudioSpec wanted{};
    wanted.freq = AudioClip::kSampleRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = AudioClip::kChannels;
    wanted.samples = 1024;
    wanted.callback = &AudioDevice::Fill;
    wanted.userdata = &_mixer;
    _device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (_device == 0) {
        // SDL's audio stays started: unloading the system's sound library here would strand
        // what it allocated while probing for a device.
        Log::Info(std::string("Audio is off: ") + SDL_GetError());
        return false;
    }
    _tokens.assign(kChannelCount, 0);
    _clips.assign(kChannelCount, nullptr);
    _open = true;
    _pauseConnection = Connect(Application::OnPause(), [this](bool paused) { SDL_PauseAudioDevice(_device, paused ? 1 : 0); });
    SDL_PauseAudioDevice(_device, 0);
    return true;
}

void AudioDevice::Close() {
    _pauseConnection.Reset();
    if (_open) {
        SDL_CloseAudioDevice(_device);
        _device = 0;
        for (int channel = 0; channel < kChannelCount; ++channel) _mixer.Halt(channel);
        _open = false;
    }
    if (_startedAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    _startedAudio = false;
}

AudioVoice AudioDevice::Play(const AudioClip& clip, float volume, bool loop) {
    if (!_open) return {};
    // The mixer reads the clip's own samples, which never change while the clip lives.
    const std::vector<int16_t>& samples = clip.Samples();
    if (samples.empty()) return {};
    const MixerLock lock(_device);
    const int channel = _mixer.FreeChannel();
    if (channel < 0) return {};
    _mixer.Start(channel, samples.data(), samples.size(), MixerVolume(volume), loop);
    _tokens[channel] = ++_lastToken;
    _clips[channel] = &clip;
    return {channel, _lastToken};
}

bool AudioDevice::IsPlaying(const AudioVoice& voice) const {
    if (!_open || voice.channel < 0 || voice.channel >= kChannelCount || _tokens[voice.channel] != voice.token) return false;
    const MixerLock lock(_device);
    return _mixer.IsPlaying(voice.channel);
}

void AudioDevice::SetVolume(const AudioVoice& voice, float volume) {
    if (!IsPlaying(voice)) return;
    const MixerLock lock(_device);
    _mixer.SetVolume(voice.channel, MixerVolume(volume));
}

void AudioDevice::Stop(const AudioVoice& voice) {
    if (!IsPlaying(voice)) return;
    const MixerLock lock(_device);
    _mixer.Halt(voice.channel);
    _tokens[voice.channel] = 0;
    _clips[voice.channel] = nullptr;
}

void AudioDevice::Forget(const AudioClip& clip) {
    if (!_open) return;
    const MixerLock lock(_device);
    for (int channel = 0; channel < kChannelCount; ++channel) {
        if (_clips[channel] != &clip) continue;
        _mixer.Halt(channel);
        _tokens[channel] = 0;
        _clips[channel] = nullptr;
    }
}

}  // namespace Platform

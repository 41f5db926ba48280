// SDL_mixer output with a token per start, so sources only ever touch what they started.
#include "platform/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"

namespace Platform {

namespace {
AudioDevice* g_current = nullptr;

int MixerVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }
}  // namespace

AudioDevice::AudioDevice() : _previous(g_current) { g_current = this; }

AudioDevice::~AudioDevice() {
    Close();
    if (g_current == this) g_current = _previous;
}

AudioDevice* AudioDevice::Current() { return g_current; }

bool AudioDevice::Open() {
    if (_open) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Info(std::string("Audio is off: ") + SDL_GetError());
        return false;
    }
    _startedAudio = true;
    // Our clips are 16-bit stereo at 44.1 kHz; SDL converts for devices that want otherwise.
    if (Mix_OpenAudioDevice(AudioClip::kSampleRate, AUDIO_S16SYS, AudioClip::kChannels, 1024, nullptr, 0) != 0) {
        // SDL's audio stays started: unloading the system's sound library here would strand
        // what it allocated while probing for a device.
        Log::Info(std::string("Audio is off: ") + Mix_GetError());
        return false;
    }
    Mix_AllocateChannels(kChannelCount);
    _tokens.assign(kChannelCount, 0);
    _clips.assign(kChannelCount, nullptr);
    _open = true;
    _pauseConnection = Connect(Application::OnPause(), [](bool paused) {
        if (paused) Mix_Pause(-1);
        else Mix_Resume(-1);
    });
    return true;
}

void AudioDevice::Close() {
    _pauseConnection.Reset();
    if (_open) {
        Mix_HaltChannel(-1);
        for (auto& [clip, chunk] : _chunks) Mix_FreeChunk(chunk);
        _chunks.clear();
        Mix_CloseAudio();
        _open = false;
    }
    if (_startedAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    _startedAudio = false;
}

Mix_Chunk* AudioDevice::ChunkFor(const AudioClip& clip) {
    auto it = _chunks.find(&clip);
    if (it != _chunks.end()) return it->second;
    const std::vector<int16_t>& samples = clip.Samples();
    if (samples.empty()) return nullptr;
    // The mixer reads the clip's own samples, which never change while the clip lives.
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(const_cast<int16_t*>(samples.data())),
                                         static_cast<Uint32>(samples.size() * sizeof(int16_t)));
    if (chunk) _chunks[&clip] = chunk;
    return chunk;
}

AudioVoice AudioDevice::Play(const AudioClip& clip, float volume, bool loop) {
    if (!_open) return {};
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return {};
    // Volume first, so the first samples already play at it.
    const int channel = Mix_GroupAvailable(-1);
    if (channel < 0 || channel >= kChannelCount) return {};
    Mix_Volume(channel, MixerVolume(volume));
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) != channel) return {};
    _tokens[channel] = ++_lastToken;
    _clips[channel] = &clip;
    return {channel, _lastToken};
}

bool AudioDevice::IsPlaying(const AudioVoice& voice) const {
    if (!_open || voice.channel < 0 || voice.channel >= kChannelCount || _tokens[voice.channel] != voice.token) return false;
    return Mix_Playing(voice.channel) != 0;
}

void AudioDevice::SetVolume(const AudioVoice& voice, float volume) {
    if (!IsPlaying(voice)) return;
    Mix_Volume(voice.channel, MixerVolume(volume));
}

void AudioDevice::Stop(const AudioVoice& voice) {
    if (!IsPlaying(voice)) return;
    Mix_HaltChannel(voice.channel);
    _tokens[voice.channel] = 0;
    _clips[voice.channel] = nullptr;
}

void AudioDevice::Forget(const AudioClip& clip) {
    auto it = _chunks.find(&clip);
    if (it == _chunks.end()) return;
    for (int channel = 0; channel < kChannelCount; ++channel) {
        if (_clips[channel] != &clip) continue;
        Mix_HaltChannel(channel);
        _tokens[channel] = 0;
        _clips[channel] = nullptr;
    }
    Mix_FreeChunk(it->second);
    _chunks.erase(it);
}

}  // namespace Platform

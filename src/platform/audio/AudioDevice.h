// The sound output: SDL_mixer channels when a device opens, silence otherwise (headless, CI).
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/Event.h"

struct Mix_Chunk;

namespace Platform {

class AudioClip;

// One sound started on the mixer; stays safe to use after the sound ended or the channel was reused.
struct AudioVoice {
    int channel = -1;    // -1: nothing is playing (silent device, no free channel)
    uint64_t token = 0;  // tells this start apart from later ones on the same channel
    bool IsValid() const { return channel >= 0; }
};

class AudioDevice {
public:
    static constexpr int kChannelCount = 32;

    // Becomes the current device while it lives; silent until Open succeeds.
    AudioDevice();
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    static AudioDevice* Current();

    // Opens the default output. False (with one info line logged) when there is none; playing
    // then stays silent and harmless.
    bool Open();
    void Close();
    bool IsOpen() const { return _open; }

    // Starts clip on a free channel; an invalid voice when silent or every channel is busy.
    AudioVoice Play(const AudioClip& clip, float volume, bool loop);
    // Whether the voice is still sounding.
    bool IsPlaying(const AudioVoice& voice) const;
    void SetVolume(const AudioVoice& voice, float volume);
    void Stop(const AudioVoice& voice);
    // Called by a clip that goes away: its channels stop and the mixer's copy is freed.
    void Forget(const AudioClip& clip);

private:
    Mix_Chunk* ChunkFor(const AudioClip& clip);

    bool _open = false;
    bool _startedAudio = false;                                   // this device started SDL's audio
    std::unordered_map<const AudioClip*, Mix_Chunk*> _chunks;     // the mixer's view of each clip
    std::vector<uint64_t> _tokens;                                // by channel: the voice started last
    std::vector<const AudioClip*> _clips;                         // by channel: what was started
    uint64_t _lastToken = 0;
    ScopedConnection _pauseConnection;                            // pauses output with the app
    AudioDevice* _previous;                                       // restored as current after
};

}  // namespace Platform

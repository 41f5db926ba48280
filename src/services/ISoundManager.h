// What plays the game's sounds: one-shot effects on a shared channel, and looping tracks.
#pragma once

namespace Platform {
class AudioClip;
class AudioSource;
}  // namespace Platform

namespace Packs::SoundManager {

class ISoundManager {
public:
    virtual ~ISoundManager() = default;
    // A null clip plays nothing.
    virtual void PlayEffect(const Platform::AudioClip* clip) = 0;
    // The clip's looping channel, started from its beginning; null for a null clip or when
    // nothing can play it.
    virtual Platform::AudioSource* PlayLoop(const Platform::AudioClip* clip) = 0;
    virtual void StopLoop(Platform::AudioSource* source) = 0;
    virtual void StopLoop(const Platform::AudioClip* clip) = 0;
};

}  // namespace Packs::SoundManager

// The channels of the scene's sound: one audio source for every effect, one per looping clip.
#pragma once

#include <map>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "services/ISoundManager.h"

namespace Platform {
class SceneObject;
}

namespace Packs::SoundManager {

class AbstractSoundManager : public Platform::Component, public ISoundManager {
public:
    // Effects play on top of each other on the one effect channel.
    void PlayEffect(const Platform::AudioClip* clip) override;
    // One channel per clip, made on the loop store the first time and reused (restarted) after.
    Platform::AudioSource* PlayLoop(const Platform::AudioClip* clip) override;
    void StopLoop(Platform::AudioSource* source) override;
    void StopLoop(const Platform::AudioClip* clip) override;

    // Runs Init.
    void Awake() override;
    // Once; later calls do nothing. Missing channels are made on the manager's own object.
    virtual void Init();

    // The effect channel's volume, 0..1 (0 when there is no channel).
    float SoundVolume() const;
    void SetSoundVolume(float volume);
    // The volume of every looping channel, now and later.
    float MusicVolume() const { return _musicVolume; }
    void SetMusicVolume(float volume);
    // The clip's looping channel, or null when the clip was never looped.
    Platform::AudioSource* GetLoopingSource(const Platform::AudioClip* clip) const;
    // Every clip ever looped, with its channel.
    const std::map<const Platform::AudioClip*, Platform::ObjectPtr<Platform::AudioSource>>& LoopDict() const {
        return _loopDict;
    }
    bool Initialized() const { return _initialized; }

    Platform::ObjectPtr<Platform::AudioSource> _effectSource;  // editor, may be empty: the effect channel
    Platform::ObjectPtr<Platform::SceneObject> _loopStore;     // editor, may be empty: holds the loop channels

protected:
    bool _initialized = false;  // Init has run
    float _musicVolume = 1;     // given to every looping channel

private:
    std::map<const Platform::AudioClip*, Platform::ObjectPtr<Platform::AudioSource>> _loopDict;  // see LoopDict
};

}  // namespace Packs::SoundManager

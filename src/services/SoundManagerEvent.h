// The shared way to the scene's sound: forwards to whichever manager registered itself last.
#pragma once

#include "platform/core/Asset.h"
#include "platform/core/Object.h"
#include "services/ISoundManager.h"

namespace Packs::SoundManager {

class SoundManagerEvent : public Platform::Asset, public ISoundManager {
public:
    // Without a live manager, effects and stops are dropped and PlayLoop gives null.
    void PlayEffect(const Platform::AudioClip* clip) override;
    Platform::AudioSource* PlayLoop(const Platform::AudioClip* clip) override;
    void StopLoop(Platform::AudioSource* source) override;
    void StopLoop(const Platform::AudioClip* clip) override;
    // PlayLoop for editor-bound events, which take no result.
    void PlayALoop(const Platform::AudioClip* clip) { PlayLoop(clip); }

    // The registered manager; null once a manager that is a scene component has been destroyed.
    ISoundManager* SoundManager() const;
    void SetSoundManager(ISoundManager* manager);

private:
    ISoundManager* _soundManager = nullptr;     // set at run time by the manager
    Platform::ObjectPtr<Platform::Object> _life;  // the manager as an engine object, when it is one
};

}  // namespace Packs::SoundManager

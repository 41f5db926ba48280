// Forwarding to the registered manager.
#include "services/SoundManagerEvent.h"

namespace Packs::SoundManager {

ISoundManager* SoundManagerEvent::SoundManager() const {
    // A manager destroyed with its scene must not be called through the asset, which lives on.
    if (_life.IsAssigned() && !_life.Get()) return nullptr;
    return _soundManager;
}

void SoundManagerEvent::SetSoundManager(ISoundManager* manager) {
    _soundManager = manager;
    _life = dynamic_cast<Platform::Object*>(manager);
}

void SoundManagerEvent::PlayEffect(const Platform::AudioClip* clip) {
    if (ISoundManager* manager = SoundManager()) manager->PlayEffect(clip);
}

Platform::AudioSource* SoundManagerEvent::PlayLoop(const Platform::AudioClip* clip) {
    ISoundManager* manager = SoundManager();
    return manager ? manager->PlayLoop(clip) : nullptr;
}

void SoundManagerEvent::StopLoop(Platform::AudioSource* source) {
    if (ISoundManager* manager = SoundManager()) manager->StopLoop(source);
}

void SoundManagerEvent::StopLoop(const Platform::AudioClip* clip) {
    if (ISoundManager* manager = SoundManager()) manager->StopLoop(clip);
}

}  // namespace Packs::SoundManager

// Effect and loop channels over the platform's audio sources.
#include "services/AbstractSoundManager.h"

#include "platform/core/SceneObject.h"

namespace Packs::SoundManager {

using Platform::AudioClip;
using Platform::AudioSource;

// Plays one-shot effects through one shared source and gives each looping clip a source of its
// own. PlayEffect and PlayLoop run Init themselves when Awake has not done so yet. Loop sources
// stay in _loopDict after a stop, so a later PlayLoop finds and restarts them, and volume changes
// reach stopped loops too.
void AbstractSoundManager::Awake() { Init(); }

void AbstractSoundManager::Init() {
    if (_initialized) return;
    // A source assigned in the editor is kept with its own settings.
    if (!_effectSource) {
        AudioSource& source = Owner().AddComponent<AudioSource>();
        source.SetPlayOnAwake(false);
        _effectSource = &source;
    }
    if (!_loopStore) _loopStore = &Owner();
    _initialized = true;
}

void AbstractSoundManager::PlayEffect(const AudioClip* clip) {
    if (!_initialized) Init();
    AudioSource* source = _effectSource.Get();
    if (!clip || !source) return;
    // The 1 is this clip's volume scale; the source's own volume still applies.
    source->PlayOneShot(*clip, 1);
}

AudioSource* AbstractSoundManager::PlayLoop(const AudioClip* clip) {
    // Init first, like PlayEffect: a loop asked for before the creation step would have no store.
    if (!_initialized) Init();
    if (!clip) return nullptr;
    if (AudioSource* existing = GetLoopingSource(clip)) {
        existing->Play();
        return existing;
    }
    Platform::SceneObject* store = _loopStore.Get();
    if (!store) return nullptr;
    AudioSource& source = store->AddComponent<AudioSource>();
    source.SetLoop(true);
    // A new channel takes the current music volume, so a volume set before the first loop is not
    // lost.
    source.SetVolume(_musicVolume);
    source.SetPlayOnAwake(false);
    source.SetClip(clip);
    source.Play();
    // Also replaces an entry whose source has gone, since the lookup above returned null for it.
    _loopDict[clip] = &source;
    return &source;
}

void AbstractSoundManager::StopLoop(AudioSource* source) {
    if (source) source->Stop();
}

void AbstractSoundManager::StopLoop(const AudioClip* clip) {
    // A clip that was never looped is ignored.
    if (AudioSource* source = GetLoopingSource(clip)) source->Stop();
}

AudioSource* AbstractSoundManager::GetLoopingSource(const AudioClip* clip) const {
    auto it = _loopDict.find(clip);
    return it == _loopDict.end() ? nullptr : it->second.Get();
}

float AbstractSoundManager::SoundVolume() const {
    const AudioSource* source = _effectSource.Get();
    return source ? source->Volume() : 0.0f;
}

void AbstractSoundManager::SetSoundVolume(float volume) {
    if (AudioSource* source = _effectSource.Get()) source->SetVolume(volume);
}

void AbstractSoundManager::SetMusicVolume(float volume) {
    // Stored as well as applied, because PlayLoop reads it for channels made later.
    _musicVolume = volume;
    for (auto& [clip, channel] : _loopDict) {
        if (AudioSource* source = channel.Get()) source->SetVolume(_musicVolume);
    }
}

}  // namespace Packs::SoundManager

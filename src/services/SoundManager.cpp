// Registration and the two switches.
#include "services/SoundManager.h"

#include "services/SoundManagerEvent.h"

namespace Packs::SoundManager {

// Ties the effect and music volumes to two saved switches. Init subscribes to each wired switch
// and then applies its current value itself, so the volumes are right before any change arrives.
void SoundManager::Init() {
    AbstractSoundManager::Init();
    if (soundManagerEvent) soundManagerEvent->SetSoundManager(this);
    // Without this, a repeated Init would overwrite the tokens and leave the earlier handlers
    // subscribed.
    Unsubscribe();
    if (soundOnSwitch) _soundToken = soundOnSwitch->SubscribeOnDataChanged([this](bool on) { OnSoundOnChanged(on); });
    if (musicOnSwitch) _musicToken = musicOnSwitch->SubscribeOnDataChanged([this](bool on) { OnMusicOnChanged(on); });
    if (musicOnSwitch) OnMusicOnChanged(musicOnSwitch->Value());
    if (soundOnSwitch) OnSoundOnChanged(soundOnSwitch->Value());
}

void SoundManager::OnDestroy() { Unsubscribe(); }

void SoundManager::Unsubscribe() {
    if (soundOnSwitch && _soundToken) soundOnSwitch->UnsubscribeOnDataChanged(_soundToken);
    if (musicOnSwitch && _musicToken) musicOnSwitch->UnsubscribeOnDataChanged(_musicToken);
    // Zero means not subscribed, so calling this twice does no harm.
    _soundToken = 0;
    _musicToken = 0;
}

void SoundManager::OnSoundOnChanged(bool on) { SetSoundVolume(on ? 1.0f : 0.0f); }

void SoundManager::OnMusicOnChanged(bool on) { SetMusicVolume(on ? 1.0f : 0.0f); }

}  // namespace Packs::SoundManager

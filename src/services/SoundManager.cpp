// Registration and the two switches.
#include "services/SoundManager.h"

#include "services/SoundManagerEvent.h"

namespace Packs::SoundManager {

void SoundManager::Init() {
    AbstractSoundManager::Init();
    if (soundManagerEvent) soundManagerEvent->SetSoundManager(this);
    // Both switches are optional: without one, its sound is never muted.
    _sound = soundOnSwitch ? soundOnSwitch->SubscribeOnDataChanged([this](bool on) { OnSoundOnChanged(on); })
                           : Platform::ScopedConnection();
    _music = musicOnSwitch ? musicOnSwitch->SubscribeOnDataChanged([this](bool on) { OnMusicOnChanged(on); })
                           : Platform::ScopedConnection();
    // The current values are applied here as well, so a switch that is already off mutes from the
    // start instead of at its next change.
    if (musicOnSwitch) OnMusicOnChanged(musicOnSwitch->Value());
    if (soundOnSwitch) OnSoundOnChanged(soundOnSwitch->Value());
}

void SoundManager::OnDestroy() {
    // Both handlers capture this manager, so the connections must end with it.
    _sound.Reset();
    _music.Reset();
}

// The volume is either full or zero; there are no levels between.
void SoundManager::OnSoundOnChanged(bool on) { SetSoundVolume(on ? 1.0f : 0.0f); }

void SoundManager::OnMusicOnChanged(bool on) { SetMusicVolume(on ? 1.0f : 0.0f); }

}  // namespace Packs::SoundManager

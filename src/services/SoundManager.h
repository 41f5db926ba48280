// The scene's sound manager: registers itself with the shared asset and follows the sound and
// music switches (off mutes; nothing is stopped or skipped).
#pragma once

#include "data/SavedDataObjects.h"
#include "platform/core/Event.h"
#include "services/AbstractSoundManager.h"

namespace Packs::SoundManager {

class SoundManagerEvent;

class SoundManager : public AbstractSoundManager {
public:
    // The base Init, then registration, one subscription per switch, and the volumes from the
    // switches. Runs again in full when called again (the base part only once).
    void Init() override;
    // The switches outlive the manager; their handlers must not.
    void OnDestroy() override;

    SoundManagerEvent* soundManagerEvent = nullptr;                // editor: where the manager registers
    Packs::DataManager::SavedDataBoolObject* soundOnSwitch = nullptr;  // editor: effects on or muted
    Packs::DataManager::SavedDataBoolObject* musicOnSwitch = nullptr;  // editor: loops on or muted

private:
    void OnSoundOnChanged(bool on);
    void OnMusicOnChanged(bool on);

    Platform::ScopedConnection _sound;  // on soundOnSwitch's OnDataChanged from Init to OnDestroy
    Platform::ScopedConnection _music;  // on musicOnSwitch's OnDataChanged from Init to OnDestroy
};

}  // namespace Packs::SoundManager

// Booleans stored as 1 or 0; the store saves them on its own schedule.
#include "data/Pref.h"

#include "platform/io/Prefs.h"

bool Pref::isVolumeOn() { return GetBool(PrefConst::VOLUME_ON); }
void Pref::isVolumeOn(bool on) { SetBool(PrefConst::VOLUME_ON, on); }
bool Pref::GetBool(const std::string& key) { return Platform::Prefs::GetInt(key, 0) == 1; }
void Pref::SetBool(const std::string& key, bool value) { Platform::Prefs::SetInt(key, value ? 1 : 0); }

// A thin layer over the preference store, kept for the sound switch key.
#pragma once

#include <string>

struct PrefConst {
    static constexpr const char* VOLUME_ON = "Volume_On";
};

class Pref {
public:
    // The integer under "Volume_On" equals 1; a missing key reads as false.
    static bool isVolumeOn();
    static void isVolumeOn(bool on);
    static bool GetBool(const std::string& key);
    static void SetBool(const std::string& key, bool value);
};

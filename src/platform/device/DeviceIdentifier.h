// The device's identifier for online services: made at random once and kept in the preferences.
#pragma once

#include <string>

namespace Platform {

class DeviceIdentifier {
public:
    static constexpr const char* kPrefsKey = "DeviceUniqueIdentifier";

    // 32 lowercase hexadecimal digits; a stored value of another form is replaced by a new one.
    static std::string Get();
};

}  // namespace Platform

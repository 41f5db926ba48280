// A random 128-bit identifier from the system's entropy, written to the preferences once.
#include "platform/device/DeviceIdentifier.h"

#include <random>

#include "platform/io/Prefs.h"

namespace Platform {

namespace {
bool IsIdentifier(const std::string& text) {
    if (text.size() != 32) return false;
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}
}  // namespace

std::string DeviceIdentifier::Get() {
    std::string stored = Prefs::GetString(kPrefsKey);
    if (IsIdentifier(stored)) return stored;
    std::random_device entropy;
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string made;
    for (int i = 0; i < 32; ++i) made += kDigits[entropy() % 16];
    Prefs::SetString(kPrefsKey, made);
    Prefs::Save();
    return made;
}

}  // namespace Platform

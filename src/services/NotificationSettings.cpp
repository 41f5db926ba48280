// The language lookup of the reminder texts.
#include "services/NotificationSettings.h"

namespace Packs::NotificationManager {

const PushSettingForLanguage* CustomNotificationSetting::GetPushSetting(const std::string& systemLanguage) const {
    for (const PushSettingForLanguage& entry : pushSettings) {
        if (entry.language == systemLanguage) return &entry;
    }
    return pushSettings.empty() ? nullptr : &pushSettings.front();
}

}  // namespace Packs::NotificationManager

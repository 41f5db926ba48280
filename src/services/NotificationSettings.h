// What a reminder says and on which channel: texts per language, the push id, channel settings.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Asset.h"

namespace Packs::NotificationManager {

enum class PermissionStatus : int32_t { NotDetermined = 0, Denied = 1, Authorized = 2 };

struct PushSetting {
    std::string title;
    std::string text;
};

struct PushSettingForLanguage {
    std::string language;               // the system language's name ("English")
    std::vector<PushSetting> settings;  // at least one
};

class ICustomNotificationSetting {
public:
    virtual ~ICustomNotificationSetting() = default;
    virtual int32_t PushId() const = 0;
    // The first entry for the language, else the first entry; null without any entry.
    virtual const PushSettingForLanguage* GetPushSetting(const std::string& systemLanguage) const = 0;
};

class CustomNotificationSetting : public Platform::Asset, public ICustomNotificationSetting {
public:
    int32_t PushId() const override { return pushId; }
    const PushSettingForLanguage* GetPushSetting(const std::string& systemLanguage) const override;

    int32_t pushId = 0;
    std::vector<PushSettingForLanguage> pushSettings;  // the first is the fallback language
};

// Importance: none 0, low 2, default 3, high 4.
class AndroidChanelSetting : public Platform::Asset {
public:
    std::string chanelId;
    std::string chanelName;  // not used by the registration: the channel shows the asset's name
    int importance = 3;
    std::string description;
};

}  // namespace Packs::NotificationManager

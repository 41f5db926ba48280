// Channel registration and sending through the local-notification service.
#include "services/AndroidNotificationManager.h"

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/device/SystemLanguage.h"
#include "platform/io/Prefs.h"

namespace Packs::NotificationManager {

// Registers one notification channel and sends reminders into it through the local-notification
// service. RequestPermissions notes the registration in the preferences, so later runs skip it;
// ScheduleNotification does not look at that note, so RequestPermissions belongs first. The
// channel settings are held by reference and must outlive this object.
AndroidNotificationManager::AndroidNotificationManager(const AndroidChanelSetting& channel,
                                                       std::unique_ptr<Platform::LocalNotifications> service,
                                                       std::function<std::string()> systemLanguage)
    : _channel(channel), _service(std::move(service)), _systemLanguage(std::move(systemLanguage)) {
    if (!_systemLanguage) _systemLanguage = [] { return Platform::SystemLanguageName(Platform::DetectSystemLanguage()); };
}

bool AndroidNotificationManager::CreatedChannel() const { return Platform::Prefs::GetInt(kCreatedChannelKey) == 1; }

void AndroidNotificationManager::RequestPermissions(std::function<void(PermissionStatus)> callback) {
    if (!CreatedChannel()) {
        // The channel shows the settings asset's own name.
        _service->RegisterChannel({_channel.chanelId, _channel.Name(), _channel.description, _channel.importance});
        Platform::Prefs::SetInt(kCreatedChannelKey, 1);
    }
    // There is no prompt to wait for: the callback runs before this method returns.
    if (callback) callback(PermissionStatus::Authorized);
}

void AndroidNotificationManager::ScheduleNotification(const ICustomNotificationSetting& setting, Platform::LocalDateTime fireTime,
                                                      std::optional<int64_t> repeatMilliseconds, const std::string& smallIcon,
                                                      const std::string& largeIcon) {
    // The language is asked for anew with each reminder and not kept from construction.
    const PushSettingForLanguage* language = setting.GetPushSetting(_systemLanguage());
    if (!language || language->settings.empty()) {
        Platform::Log::Error("Notification settings hold no title and text to send");
        return;
    }
    // The check above guarantees at least one entry to draw from. A repeating reminder carries the
    // one text drawn here until it is scheduled again.
    const PushSetting& text = language->settings[static_cast<size_t>(Platform::Random::Range(0, static_cast<int>(language->settings.size())))];
    Platform::ScheduledNotification notification;
    // This is the number CancelNotification takes, so reminders meant to stand side by side need
    // different ones.
    notification.id = setting.PushId();
    notification.channel = _channel.chanelId;
    notification.title = text.title;
    notification.text = text.text;
    notification.smallIcon = smallIcon;
    notification.largeIcon = largeIcon;
    notification.fireTime = fireTime;
    notification.repeatMilliseconds = repeatMilliseconds;
    notification.autoCancel = true;
    _service->Send(notification);
}

}  // namespace Packs::NotificationManager

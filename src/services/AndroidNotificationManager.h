// The notification service over the device's local notifications: one channel, registered once
// per installation, and reminders with a text picked for the system language.
#pragma once

#include <functional>
#include <memory>

#include "platform/device/LocalNotifications.h"
#include "services/INotificationManager.h"

namespace Packs::NotificationManager {

class AndroidNotificationManager : public INotificationManager {
public:
    static constexpr const char* kCreatedChannelKey = "CreatedAndroidChannelNotification";

    // The service keeps its book in the data folder; systemLanguage defaults to the locale's.
    AndroidNotificationManager(const AndroidChanelSetting& channel, std::unique_ptr<Platform::LocalNotifications> service,
                               std::function<std::string()> systemLanguage = {});

    PermissionStatus GetPermissionStatus() override { return PermissionStatus::Authorized; }
    void RequestPermissions(std::function<void(PermissionStatus)> callback = {}) override;
    void ScheduleNotification(const ICustomNotificationSetting& setting, Platform::LocalDateTime fireTime,
                              std::optional<int64_t> repeatMilliseconds, const std::string& smallIcon,
                              const std::string& largeIcon) override;
    void CancelNotification(int32_t pushId) override { _service->Cancel(pushId); }
    void CancelAllNotification() override { _service->CancelAll(); }

    bool CreatedChannel() const;

private:
    const AndroidChanelSetting& _channel;
    std::unique_ptr<Platform::LocalNotifications> _service;
    std::function<std::string()> _systemLanguage;
};

}  // namespace Packs::NotificationManager

// The notification asset: forwards to the platform's manager, made on first use.
#pragma once

#include <filesystem>
#include <memory>

#include "platform/core/Asset.h"
#include "services/INotificationManager.h"

namespace Packs::NotificationManager {

class NotificationManager : public Platform::Asset, public INotificationManager {
public:
    PermissionStatus GetPermissionStatus() override;
    // Hands the result on to callback, if any.
    void RequestPermissions(std::function<void(PermissionStatus)> callback = {}) override;
    void ScheduleNotification(const ICustomNotificationSetting& setting, Platform::LocalDateTime fireTime,
                              std::optional<int64_t> repeatMilliseconds, const std::string& smallIcon,
                              const std::string& largeIcon) override;
    void CancelNotification(int32_t pushId) override;
    void CancelAllNotification() override;

    // Made on first use over the reminders file of the data folder.
    INotificationManager& CurrentPlatformManager();

    AndroidChanelSetting* androidChanelSetting = nullptr;

private:
    std::unique_ptr<INotificationManager> _currentPlatformManager;
    AndroidChanelSetting _noChannel;  // stands in when the asset is not wired
};

}  // namespace Packs::NotificationManager

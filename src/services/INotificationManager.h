// The platform-neutral notification service.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/device/LocalDateTime.h"
#include "services/NotificationSettings.h"

namespace Packs::NotificationManager {

// Lets the game ask for permission, schedule reminders and cancel them without knowing the
// device's service. A reminder takes its identifier from its setting, and the same number cancels
// it later.
class INotificationManager {
public:
    virtual ~INotificationManager() = default;
    virtual PermissionStatus GetPermissionStatus() = 0;
    virtual void RequestPermissions(std::function<void(PermissionStatus)> callback = {}) = 0;
    // The setting supplies identifier and texts; fireTime is the first firing, and
    // repeatMilliseconds, if given, the interval after it.
    virtual void ScheduleNotification(const ICustomNotificationSetting& setting, Platform::LocalDateTime fireTime,
                                      std::optional<int64_t> repeatMilliseconds, const std::string& smallIcon,
                                      const std::string& largeIcon) = 0;
    virtual void CancelNotification(int32_t pushId) = 0;
    virtual void CancelAllNotification() = 0;
};

}  // namespace Packs::NotificationManager

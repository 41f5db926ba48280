// Forwarding to the platform manager.
#include "services/NotificationManager.h"

#include "platform/core/Application.h"
#include "services/AndroidNotificationManager.h"

namespace Packs::NotificationManager {

// Each call passes through CurrentPlatformManager, which builds the Android manager on the first
// one and gives back that same object from then on. The channel asset is therefore picked only
// once: an androidChanelSetting assigned after the first call, even a mere permission query, does
// not replace the channel the manager was built with.
INotificationManager& NotificationManager::CurrentPlatformManager() {
    if (!_currentPlatformManager) {
        const AndroidChanelSetting& channel = androidChanelSetting ? *androidChanelSetting : _noChannel;
        _currentPlatformManager = std::make_unique<AndroidNotificationManager>(
            channel, std::make_unique<Platform::LocalNotifications>(Platform::Application::PersistentDataPath()));
    }
    return *_currentPlatformManager;
}

PermissionStatus NotificationManager::GetPermissionStatus() { return CurrentPlatformManager().GetPermissionStatus(); }

void NotificationManager::RequestPermissions(std::function<void(PermissionStatus)> callback) {
    // The wrapper holds its own copy of callback, so it does not depend on this call's argument
    // staying alive. The test inside matters because invoking an empty std::function throws.
    CurrentPlatformManager().RequestPermissions([callback](PermissionStatus status) {
        if (callback) callback(status);
    });
}

void NotificationManager::ScheduleNotification(const ICustomNotificationSetting& setting, Platform::LocalDateTime fireTime,
                                               std::optional<int64_t> repeatMilliseconds, const std::string& smallIcon,
                                               const std::string& largeIcon) {
    CurrentPlatformManager().ScheduleNotification(setting, fireTime, repeatMilliseconds, smallIcon, largeIcon);
}

void NotificationManager::CancelNotification(int32_t pushId) { CurrentPlatformManager().CancelNotification(pushId); }

void NotificationManager::CancelAllNotification() { CurrentPlatformManager().CancelAllNotification(); }

}  // namespace Packs::NotificationManager

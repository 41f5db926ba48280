// Start-up handling of the notifications.
#include "services/NotificationController.h"

namespace Packs::NotificationManager {

// At start-up requests permissions first, then cancels all reminders; without a manager or an
// already authorized status it does neither.
void NotificationController::Awake() {
    INotificationManager* manager = notificationManager.Value();
    if (!manager || manager->GetPermissionStatus() != PermissionStatus::Authorized) return;
    manager->RequestPermissions();
    manager->CancelAllNotification();
}

}  // namespace Packs::NotificationManager

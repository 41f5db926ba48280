// Clears the reminders of earlier runs when the game starts (and registers the channel once).
#pragma once

#include "data/InterfaceObject.h"
#include "platform/core/Component.h"
#include "services/INotificationManager.h"

namespace Packs::NotificationManager {

class NotificationController : public Platform::Component {
public:
    void Awake() override;

    InterfaceObject::InterfaceObject<INotificationManager> notificationManager;
};

}  // namespace Packs::NotificationManager

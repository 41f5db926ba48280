// Lets editor-bound events reach the reminder schedule of the scene.
#pragma once

#include "platform/core/Asset.h"
#include "platform/core/Object.h"

namespace Packs::NotificationManager {

class NotificationDailySchedule;

class NotificationDailyScheduleInstance : public Platform::Asset {
public:
    // Clears the recorded play periods of the registered schedule, if any.
    void ResetNotice();

    Platform::ObjectPtr<NotificationDailySchedule> Instance;  // set by the schedule at creation
};

}  // namespace Packs::NotificationManager

// Learns when the player plays and schedules daily reminders at those times of day.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "data/IDataStorage.h"
#include "data/InterfaceObject.h"
#include "data/SavedDataObjects.h"
#include "data/SavedRecord.h"
#include "platform/core/Component.h"
#include "platform/device/LocalDateTime.h"
#include "services/NotificationDailyScheduleInstance.h"
#include "services/NotificationManager.h"
#include "services/SessionData.h"

namespace Packs::NotificationManager {

class NotificationDailySchedule : public Platform::Component {
public:
    static constexpr const char* kSessionsKey = "Sessions";
    static constexpr const char* kIcon = "icon_0";
    using Sessions = DataManager::SavedList<SessionData>;
    // A time of day (milliseconds since midnight) and the play it gathered (milliseconds).
    using TimeOfDayLength = std::pair<int64_t, int64_t>;

    static void RegisterSavedTypes();

    void Awake() override;
    // Quitting the desktop game is its way to the background for good: handled as a pause, and
    // the periods are written at once, since no later save would carry them.
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;

    // The stored play periods, changed in place; an empty list is stored on first use.
    std::vector<SessionData>& GetSessions();
    void AddDefaultSessionData();
    void AddSessionData();
    void AddData(const SessionData& record);
    void ScheduleNotice();
    std::vector<TimeOfDayLength> GetTopTimeOfDay();
    std::vector<SessionData> GetCombinedSessions();
    void ClearAndStopNoticeData();
    // The reminder times ScheduleNotice would choose now, in the order taken.
    std::vector<Platform::LocalDateTime> ChooseFireTimes();

    InterfaceObject::InterfaceObject<DataManager::IDataStorage> dataStore;
    INotificationManager* notificationManager = nullptr;
    CustomNotificationSetting* notificationSetting = nullptr;
    NotificationDailyScheduleInstance* instanceObject = nullptr;
    int noticePerDay = 2;
    int differentMin = 120;  // minutes
    DataManager::SavedDataBoolObject* enableNotification = nullptr;

private:
    std::unique_ptr<SessionData> _currentData;  // this run's period; gone after a reset
    std::shared_ptr<Sessions> _unstored;        // the list when no storage is wired
    Platform::ScopedConnection _quit;           // Application::OnQuit while enabled
};

}  // namespace Packs::NotificationManager

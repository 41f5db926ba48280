// Play periods, their ranking by time of day, and the daily reminders chosen from them.
#include "services/NotificationDailySchedule.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/core/Application.h"
#include "platform/core/Log.h"

namespace Packs::NotificationManager {

namespace {
using Platform::LocalDateTime;

// AddData takes two starts less than this far apart for the same period; starts exactly 10 s apart
// stay two entries.
constexpr int64_t kSameStartWithin = 10 * LocalDateTime::kSecond;
constexpr int64_t kCombineWithin = 60 * LocalDateTime::kMinute;
constexpr int64_t kNotBefore = LocalDateTime::kHour;  // a reminder never fires within the next hour
constexpr int64_t kRepeat = LocalDateTime::kDay;
constexpr int64_t kDefaultLength = 3 * LocalDateTime::kMinute;
constexpr int64_t kDefaultTimes[] = {12 * LocalDateTime::kHour + 30 * LocalDateTime::kMinute,
                                     20 * LocalDateTime::kHour + 30 * LocalDateTime::kMinute};

// "hh:mm:ss", hours counted on past a day.
std::string FormatSpan(int64_t milliseconds) {
    // A negative span prints as zero. 45,296,789 ms is cut to 45,296 s and gives "12:34:56"; 25
    // hours give "25:00:00".
    const int64_t seconds = std::max<int64_t>(0, milliseconds) / LocalDateTime::kSecond;
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    return text;
}

std::string FormatMinutes(int64_t milliseconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(milliseconds) / LocalDateTime::kMinute);
    std::string value = text;
    // The two forced decimals guarantee a point, which stops the trimming before it reaches the
    // whole part: 90,000 ms goes from "1.50" to "1.5", and ten minutes from "10.00" over "10." to
    // "10".
    value.erase(value.find_last_not_of('0') + 1);
    if (value.back() == '.') value.pop_back();
    return value;
}

// The reminders of one pass each get their own identifier, counted on from the setting's, so
// that the second does not replace the first in the service.
class NumberedSetting : public ICustomNotificationSetting {
public:
    NumberedSetting(const ICustomNotificationSetting& setting, int32_t offset) : _setting(setting), _offset(offset) {}
    int32_t PushId() const override { return _setting.PushId() + _offset; }
    const PushSettingForLanguage* GetPushSetting(const std::string& language) const override {
        return _setting.GetPushSetting(language);
    }

private:
    // Held by reference, so the wrapped setting must outlive this object.
    const ICustomNotificationSetting& _setting;
    int32_t _offset;
};
}  // namespace

void NotificationDailyScheduleInstance::ResetNotice() {
    if (NotificationDailySchedule* schedule = Instance.Get()) schedule->ClearAndStopNoticeData();
}

void NotificationDailySchedule::RegisterSavedTypes() { DataManager::SavedRecordTypes::RegisterWithList<SessionData>(); }

void NotificationDailySchedule::Awake() {
    // The last schedule to wake with this asset is the one ResetNotice reaches.
    if (instanceObject) instanceObject->Instance = this;
    // The length stays 0 until AddSessionData measures it. The start also serves as the key by
    // which AddData finds this run's entry again.
    _currentData = std::make_unique<SessionData>(LocalDateTime::Now(), 0);
    // With the defaults in an empty list, the ranking has times to offer before any play has been
    // recorded.
    if (GetSessions().empty()) AddDefaultSessionData();
}

void NotificationDailySchedule::OnEnable() {
    _quit = Platform::Connect(Platform::Application::OnQuit(), [this] {
        // The pause handling must come before the save: it puts this run's final length into the
        // list that SaveData then writes.
        OnApplicationPause(true);
        if (dataStore.objTarget.Get()) {
            if (DataManager::IDataStorage* storage = dataStore.Value()) storage->SaveData(true);
        }
    });
}

void NotificationDailySchedule::OnDisable() { _quit.Reset(); }

void NotificationDailySchedule::OnApplicationPause(bool paused) {
    // Coming back to the foreground starts no new period; the next pause measures again from the
    // same start and updates the same entry.
    if (!paused) return;
    // Recorded before scheduling, so that the ranking already counts the current run.
    AddSessionData();
    if (enableNotification && enableNotification->Value()) ScheduleNotice();
}

std::vector<SessionData>& NotificationDailySchedule::GetSessions() {
    if (dataStore.objTarget.Get()) {
        if (DataManager::IDataStorage* storage = dataStore.Value()) {
            auto stored = storage->GetData<std::shared_ptr<Sessions>>(kSessionsKey, std::make_shared<Sessions>());
            if (!stored) {
                // A key holding an empty reference: give it a list again.
                stored = std::make_shared<Sessions>();
                storage->SetData(kSessionsKey, DataManager::DataValue(std::shared_ptr<DataManager::SavedRecord>(stored)));
            }
            // The dictionary owns the list; the reference stays good while the storage lives.
            return stored->items;
        }
    }
    // Without storage the list lives only as long as this component, but callers can use it in the
    // same way.
    if (!_unstored) _unstored = std::make_shared<Sessions>();
    return _unstored->items;
}

void NotificationDailySchedule::AddDefaultSessionData() {
    const LocalDateTime midnight = LocalDateTime::Now().Midnight();
    for (int64_t timeOfDay : kDefaultTimes) AddData(SessionData(midnight.Plus(timeOfDay), kDefaultLength));
}

void NotificationDailySchedule::AddSessionData() {
    // After ClearAndStopNoticeData there is no current period, and this run records nothing more.
    if (!_currentData) return;
    _currentData->length = LocalDateTime::Now().milliseconds - _currentData->time.milliseconds;
    AddData(*_currentData);
}

// Replaces the first entry with nearly the same start, or appends. A run begun at 18:00:00 and
// paused at 18:05 adds a 5 minute entry; paused again at 18:20, it turns that entry into 20
// minutes instead of adding a second one.
void NotificationDailySchedule::AddData(const SessionData& record) {
    SessionData copy = record.Clone();
    std::vector<SessionData>& sessions = GetSessions();
    for (SessionData& entry : sessions) {
        if (std::llabs(entry.time.milliseconds - copy.time.milliseconds) >= kSameStartWithin) continue;
        // Keeps the longer length, so a replacement never shortens a recorded period.
        copy.length = std::max(copy.length, entry.length);
        entry = copy;
        Platform::Log::Info("NT Replace Data: " + copy.time.ToString() + "=>" + FormatSpan(copy.length), this);
        return;
    }
    sessions.push_back(copy);
    Platform::Log::Info("NT Add Data: " + copy.time.ToString() + "=>" + FormatSpan(copy.length), this);
}

// Merges neighbouring times of day, whatever their dates, on a copy that leaves the stored periods
// untouched. 12:30 with 3 minutes and 13:00 with 10 minutes become 13:00 with 13 minutes.
std::vector<SessionData> NotificationDailySchedule::GetCombinedSessions() {
    std::vector<SessionData> list = GetSessions();
    std::stable_sort(list.begin(), list.end(),
                     [](const SessionData& a, const SessionData& b) { return a.time.TimeOfDay() < b.time.TimeOfDay(); });
    bool merged = true;
    while (merged) {
        merged = false;
        // Written as i + 1 because size() - 1 would wrap around on an empty list.
        for (size_t i = 0; i + 1 < list.size(); ++i) {
            const SessionData& first = list[i];
            const SessionData& second = list[i + 1];
            if (std::llabs(second.time.TimeOfDay() - first.time.TimeOfDay()) >= kCombineWithin) continue;
            const SessionData& longer = first.length > second.length ? first : second;
            // Built as a separate value before list[i] is overwritten, since first, second and
            // longer all refer into the list. On equal lengths the later time of day is kept.
            const SessionData combined(longer.time, first.length + second.length);
            list[i] = combined;
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            merged = true;
            // The scan restarts because the merged entry may now lie within reach of its
            // predecessor. Each merge removes one entry, so the outer loop ends.
            break;
        }
    }
    return list;
}

std::vector<NotificationDailySchedule::TimeOfDayLength> NotificationDailySchedule::GetTopTimeOfDay() {
    std::vector<SessionData> combined = GetCombinedSessions();
    // Being stable, the sort leaves equally long entries in order of time of day, the earlier
    // first.
    std::stable_sort(combined.begin(), combined.end(),
                     [](const SessionData& a, const SessionData& b) { return a.length > b.length; });
    std::vector<TimeOfDayLength> ranked;
    for (const SessionData& entry : combined) ranked.emplace_back(entry.time.TimeOfDay(), entry.length);
    return ranked;
}

// Takes times greedily from the longest play down, skipping those too close to one already taken.
// With the default limits, 20:00 (90 min), 18:30 (60 min) and 12:30 (3 min) yield 20:00 and 12:30,
// as 18:30 is only 90 minutes from 20:00.
std::vector<LocalDateTime> NotificationDailySchedule::ChooseFireTimes() {
    std::vector<int64_t> taken;
    for (const auto& [timeOfDay, length] : GetTopTimeOfDay()) {
        if (static_cast<int>(taken.size()) >= noticePerDay) break;
        // True while nothing is taken, so the top entry passes. The init-capture is there because
        // C++17 lambdas cannot capture a structured binding.
        const bool apart = std::all_of(taken.begin(), taken.end(), [&, timeOfDay = timeOfDay](int64_t t) {
            return std::llabs(timeOfDay - t) >= differentMin * LocalDateTime::kMinute;
        });
        if (apart) taken.push_back(timeOfDay);
    }
    const LocalDateTime now = LocalDateTime::Now();
    std::vector<LocalDateTime> fireTimes;
    for (int64_t timeOfDay : taken) {
        LocalDateTime fire = now.Midnight().Plus(timeOfDay);
        // At 20:00, a choice of 20:30 moves to tomorrow, as does 12:30, which has passed; 21:00,
        // exactly an hour ahead, stays today.
        if (fire < now.Plus(kNotBefore)) fire = fire.Plus(LocalDateTime::kDay);
        fireTimes.push_back(fire);
    }
    return fireTimes;
}

void NotificationDailySchedule::ScheduleNotice() {
    if (GetSessions().empty()) return;
    for (const SessionData& entry : GetSessions())
        Platform::Log::Info("Session: " + entry.time.ToString() + "=>" + FormatMinutes(entry.length), this);
    for (const auto& [timeOfDay, length] : GetTopTimeOfDay())
        Platform::Log::Info("Top: " + FormatSpan(timeOfDay) + "=>" + FormatSpan(length), this);
    if (!notificationManager || !notificationSetting) {
        Platform::Log::Error("Reminders cannot be scheduled: no notification manager or settings", this);
        return;
    }
    // Restarts at 0 in every pass, so the identifiers follow the rank: the setting's own for the
    // first choice, the next number for the second.
    int32_t offset = 0;
    for (const LocalDateTime& fire : ChooseFireTimes()) {
        Platform::Log::Info("Start Schedule: " + fire.ToString(), this);
        notificationManager->ScheduleNotification(NumberedSetting(*notificationSetting, offset++), fire, kRepeat, kIcon, kIcon);
    }
}

void NotificationDailySchedule::ClearAndStopNoticeData() {
    // Dropped so that the next pause cannot put this run's period back into the cleared list. That
    // pause may still schedule, from the defaults added below.
    _currentData.reset();
    GetSessions().clear();
    AddDefaultSessionData();
    Platform::Log::Info("Notification Data Cleared!", this);
}

}  // namespace Packs::NotificationManager

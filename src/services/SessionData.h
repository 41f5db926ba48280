// One play period, kept in the data file: when it started and how long it lasted.
#pragma once

#include <string>

#include "data/SavedRecord.h"
#include "platform/device/LocalDateTime.h"

namespace Packs::NotificationManager {

class SessionData : public DataManager::SavedRecord {
public:
    SessionData() = default;
    SessionData(Platform::LocalDateTime start, int64_t lengthMilliseconds) : time(start), length(lengthMilliseconds) {}

    std::string TypeName() const override { return "Packs.NotificationManager.SessionData"; }
    // time as "yyyy-MM-dd HH:mm:ss" local, length in milliseconds.
    void VisitFields(DataManager::FieldVisitor& visitor) override;
    SessionData Clone() const { return *this; }

    Platform::LocalDateTime time;  // local start
    int64_t length = 0;            // milliseconds
};

}  // namespace Packs::NotificationManager

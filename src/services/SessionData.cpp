// The play period's fields in the data file.
#include "services/SessionData.h"

#include <algorithm>
#include <cmath>

namespace Packs::NotificationManager {

void SessionData::VisitFields(DataManager::FieldVisitor& visitor) {
    std::string start = time.ToString();
    visitor.String("time", start);
    if (const auto parsed = Platform::LocalDateTime::Parse(start)) time = *parsed;
    double milliseconds = static_cast<double>(length);
    visitor.Double("length", milliseconds);
    // A damaged file may hold anything; a period is never negative nor longer than centuries.
    length = std::isfinite(milliseconds) && milliseconds > 0 ? static_cast<int64_t>(std::min(milliseconds, 1e13)) : 0;
}

}  // namespace Packs::NotificationManager

// The record type table.
#include "data/SavedRecord.h"

namespace Packs::DataManager {

std::map<std::string, SavedRecordTypes::Factory>& SavedRecordTypes::Factories() {
    // Built on the first call, so a Register that runs during static initialisation still finds a
    // ready table.
    static std::map<std::string, Factory> factories{
        {SavedStringSet().TypeName(), [] { return std::make_shared<SavedStringSet>(); }},
    };
    return factories;
}

std::shared_ptr<SavedRecord> SavedRecordTypes::Make(const std::string& typeName) {
    auto it = Factories().find(typeName);
    // An unknown name gives null, which callers must check; a known one gives a new record.
    return it == Factories().end() ? nullptr : it->second();
}

}  // namespace Packs::DataManager

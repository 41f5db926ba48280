// Kind names of stored values.
#include "data/DataValue.h"

namespace Packs::DataManager {

// Names a stored value's kind by visiting the variant, with one overload per alternative. A record
// answers with its own TypeName, so the result depends on the object held; a null record pointer
// reads as "null", just like an empty value.
std::string KindName(const DataValue& value) {
    struct Namer {
        std::string operator()(std::monostate) const { return "null"; }
        std::string operator()(bool) const { return "Boolean"; }
        std::string operator()(int32_t) const { return "Int32"; }
        std::string operator()(float) const { return "Single"; }
        std::string operator()(double) const { return "Double"; }
        std::string operator()(const std::string&) const { return "String"; }
        std::string operator()(const std::shared_ptr<SavedRecord>& r) const { return r ? r->TypeName() : "null"; }
    };
    return std::visit(Namer{}, value);
}

}  // namespace Packs::DataManager

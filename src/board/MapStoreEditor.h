// Diagnostic commands over every map of a store, run by hand; no part of play.
#pragma once

#include <optional>
#include <string>

#include "board/MapStore.h"
#include "platform/core/Asset.h"
#include "platform/core/Object.h"

namespace Tolvaris::GameComponents::MapStore {

// Each command ends in debug log lines and reads the maps through GetMapData, so a test map or
// the shuffle setting of the store applies. A malformed map stops the command at that map: it
// then logs nothing of its own and returns the failure's message; nothing when it ran through.
class MapStoreEditor : public Platform::Asset {
public:
    // One line per block of map 0, in its text form.
    [[nodiscard]] std::optional<std::string> Test() const;
    // One line: "i=>sum \n" for every map index, the sum of that map's block healths.
    [[nodiscard]] std::optional<std::string> LogTotalHealth() const;
    // "Max Health: h", the largest health over all maps (0 without blocks).
    [[nodiscard]] std::optional<std::string> LogMaxHealthBall() const;
    // One line: "Total: n \n" then "kind (from i)\n" per distinct kind, ascending, i its first map.
    [[nodiscard]] std::optional<std::string> LogAllBlockType() const;

    Platform::ObjectPtr<const MapStore> mapStore;  // the store to inspect

private:
    const MapStore* Store() const;
};

}  // namespace Tolvaris::GameComponents::MapStore

// The map store's four diagnostic commands.
#include "board/MapStoreEditor.h"

#include <algorithm>
#include <cstdint>
#include <map>

#include "platform/core/Log.h"

namespace Tolvaris::GameComponents::MapStore {

namespace {
// Reads maps through the attached store and reports on their blocks in the log. Test looks at map
// 0 alone, while the other commands walk every index, gather their figures and log once after the
// loop, so a failure on the way leaves no partial report. Each command returns an error text, or
// nullopt when it ran through.
const std::vector<BlockData> kNoBlocks;
constexpr const char* kNoStore = "MapStoreEditor Has No MapStore";

// A store without maps gives nothing; like the game, the commands read that as no blocks.
const std::vector<BlockData>& BlocksOf(const MapReadResult& result) {
    // The reference points into the result's map or to the static empty list, so the result must
    // outlive its use; the commands keep it in a named local for that reason.
    return result.HasMap() ? result.Map()->blockData : kNoBlocks;
}
}  // namespace

// Logs the missing store itself, so the commands only have to return the text.
const MapStore* MapStoreEditor::Store() const {
    const MapStore* store = mapStore.Get();
    if (!store) Platform::Log::Error(kNoStore, this);
    return store;
}

std::optional<std::string> MapStoreEditor::Test() const {
    const MapStore* store = Store();
    if (!store) return std::string(kNoStore);
    const MapReadResult map = store->GetMapData(0);
    if (map.Failed()) return map.Error();
    for (const BlockData& block : BlocksOf(map)) Platform::Log::Info(block.ToString(), this);
    return std::nullopt;
}

std::optional<std::string> MapStoreEditor::LogTotalHealth() const {
    const MapStore* store = Store();
    if (!store) return std::string(kNoStore);
    std::string text;
    for (int i = 0; i < store->MapCount(); ++i) {
        const MapReadResult map = store->GetMapData(i);
        if (map.Failed()) return map.Error();
        // Summed in 64 bits, since many 32-bit healths together can pass the int32_t range.
        int64_t total = 0;
        for (const BlockData& block : BlocksOf(map)) total += block.health;
        text += std::to_string(i) + "=>" + std::to_string(total) + " \n";
    }
    Platform::Log::Info(text, this);
    return std::nullopt;
}

std::optional<std::string> MapStoreEditor::LogMaxHealthBall() const {
    const MapStore* store = Store();
    if (!store) return std::string(kNoStore);
    // Starting from 0 means that 0 is also reported when every health is negative.
    int32_t maxHealth = 0;
    for (int i = 0; i < store->MapCount(); ++i) {
        const MapReadResult map = store->GetMapData(i);
        if (map.Failed()) return map.Error();
        for (const BlockData& block : BlocksOf(map)) maxHealth = std::max(maxHealth, block.health);
    }
    Platform::Log::Info("Max Health: " + std::to_string(maxHealth), this);
    return std::nullopt;
}

std::optional<std::string> MapStoreEditor::LogAllBlockType() const {
    const MapStore* store = Store();
    if (!store) return std::string(kNoStore);
    std::map<int32_t, int> firstMapOfKind;  // ordered, so the kinds come out ascending
    for (int i = 0; i < store->MapCount(); ++i) {
        const MapReadResult map = store->GetMapData(i);
        if (map.Failed()) return map.Error();
        // try_emplace leaves an existing entry alone, so a kind found in maps 2 and 5 keeps 2.
        // When the store shuffles, i is the number of the request, not the index of the map drawn.
        for (const BlockData& block : BlocksOf(map)) firstMapOfKind.try_emplace(block.type, i);
    }
    std::string text = "Total: " + std::to_string(firstMapOfKind.size()) + " \n";
    for (const auto& [kind, mapIndex] : firstMapOfKind)
        text += std::to_string(kind) + " (from " + std::to_string(mapIndex) + ")\n";
    Platform::Log::Info(text, this);
    return std::nullopt;
}

}  // namespace Tolvaris::GameComponents::MapStore

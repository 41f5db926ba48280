// Choosing and reading the map of a request.
#include "board/MapStore.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"

namespace Tolvaris::GameComponents::MapStore {

// Picks one text for a request and parses it afresh: a test map wins over everything else, then
// comes the random draw, then the clamped index. A missing or malformed text is logged where it is
// found, in ReadIndex or ReadText, and the failure is passed up unchanged.
MapReadResult MapStore::GetMapData(int mapIndex) const {
    if (const Platform::TextAsset* testMap = testMapFile.Get()) return ReadText(*testMap);
    // Every map can come up: a board that is shipped is meant to be played.
    return shuffleLevel ? ReadIndex(Platform::Random::Range(0, MapCount())) : MapAt(mapIndex);
}

// With an empty list the upper bound is -1 and the result is clamped to 0, which ReadIndex then
// finds out of range and answers with Nothing.
MapReadResult MapStore::MapAt(int mapIndex) const {
    return ReadIndex(std::max(0, std::min(mapIndex, MapCount() - 1)));
}

MapReadResult MapStore::ReadIndex(int index) const {
    // No index passes this check when the list is empty, so mapFiles is not accessed then.
    if (index < 0 || index >= MapCount()) return MapReadResult::Nothing();
    const Platform::TextAsset* text = mapFiles[static_cast<size_t>(index)].Get();
    if (!text) {
        const std::string message = "Map File " + std::to_string(index) + " Is Missing";
        Platform::Log::Error(message, this);
        return MapReadResult::Failure(message);
    }
    return ReadText(*text);
}

void MapStore::SetMapFiles(const std::vector<std::unique_ptr<Platform::TextAsset>>& texts) {
    mapFiles.clear();
    mapFiles.reserve(texts.size());
    for (const std::unique_ptr<Platform::TextAsset>& text : texts) mapFiles.emplace_back(text.get());
}

MapReadResult MapStore::ReadText(const Platform::TextAsset& text) const {
    MapReadResult result = MapReader::Read(text.Text());
    if (result.Failed()) Platform::Log::Error(result.Error(), &text);
    return result;
}

}  // namespace Tolvaris::GameComponents::MapStore

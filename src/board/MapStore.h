// The configuration asset that hands out the game's level maps.
#pragma once

#include <memory>
#include <vector>

#include "board/IMapStore.h"
#include "platform/core/Asset.h"
#include "platform/core/Object.h"
#include "platform/io/TextAsset.h"

namespace Tolvaris::GameComponents::MapStore {

// Keeps no parsed state: every request reads its text again and returns a new MapData.
class MapStore : public Platform::Asset, public IMapStore {
public:
    // The map of the index clamped into the list, of a random index when shuffleLevel is set, or
    // the test map whatever the index when one is set. A malformed map is logged as an error
    // (with the text as context) and returned as a failure.
    MapReadResult GetMapData(int mapIndex) const override;
    // The map of the index clamped into the list, whatever shuffleLevel and testMapFile say: a
    // given board for tools and tests. Nothing when the list is empty.
    MapReadResult MapAt(int mapIndex) const;
    int MapCount() const override { return static_cast<int>(mapFiles.size()); }

    // Fills mapFiles with the given texts, in their order; they must outlive the store's use.
    void SetMapFiles(const std::vector<std::unique_ptr<Platform::TextAsset>>& texts);

    std::vector<Platform::ObjectPtr<const Platform::TextAsset>> mapFiles;  // the levels; position = level index
    Platform::ObjectPtr<const Platform::TextAsset> testMapFile;            // when set, given for every request
    bool shuffleLevel = false;                                             // when set, any of the maps is drawn at random

private:
    MapReadResult ReadIndex(int index) const;
    MapReadResult ReadText(const Platform::TextAsset& text) const;
};

}  // namespace Tolvaris::GameComponents::MapStore

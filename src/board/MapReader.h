// Turns a level map text into a MapData, or into the failure that stopped the read.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "board/MapData.h"

namespace Tolvaris::GameComponents::MapStore {

// What a map request gives: a new map that the caller owns, nothing at all (a store without maps),
// or the failure that stopped the read. A failed request must stop the operation that made it.
class MapReadResult {
public:
    static MapReadResult Success(std::unique_ptr<MapData> mapData);
    static MapReadResult Nothing();
    static MapReadResult Failure(std::string message);

    bool Failed() const { return _failed; }
    bool HasMap() const { return _mapData != nullptr; }
    // The failure's message; empty unless Failed.
    const std::string& Error() const { return _error; }
    // The map, still owned by the result; null when there is none.
    MapData* Map() const { return _mapData.get(); }
    // Hands the map to the caller; the result holds nothing afterwards.
    std::unique_ptr<MapData> TakeMap() { return std::move(_mapData); }

private:
    MapReadResult() = default;

    std::unique_ptr<MapData> _mapData;  // the map read, if any
    std::string _error;                 // why the read stopped
    bool _failed = false;               // the read stopped with _error
};

// The largest grid a map text may write, counted as written (empty cells too), the same way
// across as down.
struct MapLimits {
    int columns = 1000;  // numbers in a row line
    int rows = 1000;     // row lines in a layer
};

class MapReader {
public:
    static constexpr std::string_view kLineBreak = "\r\n";
    static constexpr std::string_view kLayerStart = "data=";
    static constexpr std::string_view kLayerEnd = "[layer]";

    // Two layers, types then healths, each a "data=" line followed by one line per row, top row
    // first; every row line ends in one character (a comma) that is dropped unread. Lines end in
    // "\r\n" only. A layer with more rows, or a row line with more numbers, than limits allow
    // fails before its numbers are read. Never throws: a malformed text gives a failure with its
    // message.
    static MapReadResult Read(std::string_view text, const MapLimits& limits = {});
};

}  // namespace Tolvaris::GameComponents::MapStore

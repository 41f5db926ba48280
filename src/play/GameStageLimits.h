// The ranges a saved running game's values keep: the game never makes a value outside them, so
// one outside comes from a damaged or edited file and must not reach the board or the cannon.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "play/GameStageData.h"

namespace Tolvaris::GameComponents::GameStageDataObject {

struct GameStageLimits {
    // Rows of a level map or of the endless board; no game comes near.
    static constexpr int32_t kMaxRow = 1'000'000;
    // An endless row's blocks reach twice the row's number.
    static constexpr int32_t kMaxBlockHealth = 2 * kMaxRow;
    // Blocks on the board and waiting: twice a full level of 1000 rows; a level holds a few hundred.
    static constexpr size_t kMaxBlocks = 20'000;

    int columns = 9;                             // the field's width in cells
    std::function<bool(int32_t)> isKnownType;    // a block kind the board can place; null: every kind
};

// Why the snapshot cannot be resumed (its first value out of range, said for the player), or
// nothing when every value fits the limits and the cannon's.
std::optional<std::string> CheckGameStageData(const GameStageData& data, const GameStageLimits& limits);

}  // namespace Tolvaris::GameComponents::GameStageDataObject

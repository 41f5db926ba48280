// Each saved value against its range, the blocks one by one.
#include "play/GameStageLimits.h"

#include <climits>
#include <unordered_set>

#include "shooting/CanonView.h"

namespace Tolvaris::GameComponents::GameStageDataObject {

namespace {
// With nine columns, a block in column 9 reads "a block's column 9 is outside 0..8".
std::string OutOf(const std::string& what, int64_t value, int64_t low, int64_t high) {
    return what + " " + std::to_string(value) + " is outside " + std::to_string(low) + ".." + std::to_string(high);
}

bool Within(int64_t value, int64_t low, int64_t high) { return value >= low && value <= high; }

std::string Where(const BlockData& block) {
    return "the block at column " + std::to_string(block.positionX) + ", row " + std::to_string(block.positionY);
}

// Column and row are checked first, so the later messages can name the block by a position already
// known to be in range.
std::optional<std::string> CheckBlock(const BlockData& block, const GameStageLimits& limits) {
    if (!Within(block.positionX, 0, limits.columns - 1)) return OutOf("a block's column", block.positionX, 0, limits.columns - 1);
    if (!Within(block.positionY, 0, GameStageLimits::kMaxRow)) return OutOf("a block's row", block.positionY, 0, GameStageLimits::kMaxRow);
    if (!Within(block.health, 0, GameStageLimits::kMaxBlockHealth))
        return OutOf("the health of " + Where(block), block.health, 0, GameStageLimits::kMaxBlockHealth);
    // The null test comes first because calling an empty std::function throws; without a predicate
    // any kind passes.
    if (limits.isKnownType && !limits.isKnownType(block.type)) return Where(block) + " is of kind " + std::to_string(block.type) + ", which the game does not have";
    return std::nullopt;
}

// The undo position is resumed just like the game; deeper ones are dropped at load.
std::optional<std::string> Check(const GameStageData& data, const GameStageLimits& limits, bool withUndo) {
    // This also turns away the cleared record, whose level index is -1.
    if (data.levelIndex < 0) return OutOf("the level index", data.levelIndex, 0, INT_MAX);
    constexpr int32_t kMaxBalls = CanonView::CanonView::kMaxBallCount;
    if (!Within(data.ballCountRemain, 1, kMaxBalls)) return OutOf("the ball count", data.ballCountRemain, 1, kMaxBalls);
    // INT_MAX is the snapshot of a board with nothing left that must be cleared.
    if (data.bottomSpace < -GameStageLimits::kMaxRow)
        return OutOf("the free rows", data.bottomSpace, -GameStageLimits::kMaxRow, INT_MAX);
    if (data.score < 0) return OutOf("the score", data.score, 0, INT_MAX);
    if (data.maxScore < 0) return OutOf("the full-bar score", data.maxScore, 0, INT_MAX);
    // Tested before the set reserves room and the loop runs, so an oversized list costs neither.
    // Exactly kMaxBlocks still passes.
    if (data.mapData.size() > GameStageLimits::kMaxBlocks)
        return "it holds " + std::to_string(data.mapData.size()) + " blocks, more than " + std::to_string(GameStageLimits::kMaxBlocks);
    // Holds one number per occupied cell, row * columns + column, widened to 64 bits before
    // multiplying so that high rows cannot overflow.
    std::unordered_set<int64_t> cells;
    cells.reserve(data.mapData.size());
    for (const BlockData& block : data.mapData) {
        // Must precede the insert: the cell number is unique only while the column is in range.
        // With nine columns, row 2 column 3 gives 21, and so would column 12 of row 1.
        if (std::optional<std::string> problem = CheckBlock(block, limits)) return problem;
        // Blocks stacked on one cell would all be placed at once, however many there are.
        if (!cells.insert(int64_t{block.positionY} * limits.columns + block.positionX).second)
            return "two blocks stand at column " + std::to_string(block.positionX) + ", row " + std::to_string(block.positionY);
    }
    if (withUndo && data.timeBackStage) {
        // Passing false ends the recursion after one step, so an undo position nested inside this
        // one is not looked at.
        if (std::optional<std::string> problem = Check(*data.timeBackStage, limits, false)) return "its undo position: " + *problem;
    }
    return std::nullopt;
}
}  // namespace

// The game's own values are checked before its undo position, so when both are out of range the
// message is about the game.
std::optional<std::string> CheckGameStageData(const GameStageData& data, const GameStageLimits& limits) {
    return Check(data, limits, true);
}

}  // namespace Tolvaris::GameComponents::GameStageDataObject

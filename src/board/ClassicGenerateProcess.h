// The endless board's process: invents rows of blocks as the field moves and lets a level process place them.
#pragma once

#include <vector>

#include "board/AbstractMapGeneratorProcess.h"
#include "board/BlockData.h"
#include "board/BlockView.h"
#include "platform/core/Object.h"

namespace Tolvaris::GameComponents::MapGenerator {

using MapStore::BlockData;

// The row marks live in the asset, so one endless board runs at a time; MethodGenerate resets them.
// Row draws use the shared generators (Platform::Random, and the list shuffle), so a seeded run
// repeats itself.
class ClassicGenerateProcess : public NormalGenerateProcess {
public:
    // Both marks to 0; the input blocks (a restored game) wait as given; the board empties; then
    // the generator's own show step runs.
    void MethodGenerate(MapGenerator& mapGenerator) override;
    // An endless board never runs out.
    bool HaveBlockWaitToGenerate(MapGenerator& mapGenerator) override;
    // Extends the waiting list while the highest known row stands less than S rows above the
    // block store's parent, then places through normalGenerateProcess.
    void UpdateShowBlock(MapGenerator& mapGenerator) override;

    // The records of endless row r, appended to the list in column order of the shuffle. False
    // (logged, nothing drawn or appended) when listBlockView or addBallItemView is missing.
    bool MakeRow(int r, std::vector<BlockData>& list) const;
    // Blocks in row r: a draw between 4 and min((r + 1) / 3, 8) rounded; 4 where that bound is lower.
    static int DrawCount(int r);

    int LastMaxY() const { return _lastMaxY; }
    int LastMinY() const { return _lastMinY; }

    AbstractMapGeneratorProcess* normalGenerateProcess = nullptr;   // places the waiting rows
    std::vector<Platform::ObjectPtr<const BlockView>> listBlockView;  // ordinary templates: the row kinds
    std::vector<Platform::ObjectPtr<const BlockView>> listItemView;   // items that may replace a row block
    Platform::ObjectPtr<const BlockView> addBallItemView;             // the add-ball item, one per row

private:
    void ExtendWaitingList(MapGenerator& mapGenerator);

    int _lastMaxY = 0;  // highest row known to the process
    int _lastMinY = 0;  // lowest row known to the process
};

}  // namespace Tolvaris::GameComponents::MapGenerator

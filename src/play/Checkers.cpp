// Win and loss tests on the current field.
#include "play/Checkers.h"

#include "board/MapGenerator.h"
#include "play/GameView.h"

namespace Tolvaris::GameComponents::Checker::WinChecker {

bool NormalGameWinChecker::IsWin(GameView::GameView& gameView) {
    MapGenerator::IMapGenerator* generator = gameView.MapGenerator();
    if (!generator) return false;
    const MapGenerator::BlockAttribute* requireClear =
        blockAttributeDefine ? blockAttributeDefine->RequireClearAttribute() : nullptr;
    generator->CollectActiveBlocks(_blocks);
    for (MapGenerator::BlockView* block : _blocks) {
        if (block->HasAttribute(requireClear)) return false;
    }
    return !generator->HaveBlockWaitToGenerate();
}

int NormalGameWinChecker::BlocksLeft(GameView::GameView& gameView) const {
    MapGenerator::IMapGenerator* generator = gameView.MapGenerator();
    if (!generator) return 0;
    const MapGenerator::BlockAttribute* requireClear =
        blockAttributeDefine ? blockAttributeDefine->RequireClearAttribute() : nullptr;
    int left = 0;
    for (MapGenerator::BlockView* block : generator->ActiveBlocks()) left += block->HasAttribute(requireClear) ? 1 : 0;
    return left;
}

}  // namespace Tolvaris::GameComponents::Checker::WinChecker

namespace Tolvaris::GameComponents::Checker::LooseChecker {

bool NormalGameLooseChecker::IsLoosed(GameView::GameView& gameView) {
    MapMover::IMapMover* mover = gameView.MapMover();
    return mover && mover->CurrentSpaceWithBottom() <= 0;
}

}  // namespace Tolvaris::GameComponents::Checker::LooseChecker

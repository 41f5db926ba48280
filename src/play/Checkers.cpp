// Win and loss tests on the current field.
#include "play/Checkers.h"

#include "board/MapGenerator.h"
#include "play/GameView.h"

namespace Tolvaris::GameComponents::Checker::WinChecker {

// Judges win and loss by asking the game view's generator and mover afresh on each call, keeping
// no result. Without a generator there is no win, and without a mover no loss.
bool NormalGameWinChecker::IsWin(GameView::GameView& gameView) {
    MapGenerator::IMapGenerator* generator = gameView.MapGenerator();
    return generator && BlocksLeft(gameView) == 0 && !generator->HaveBlockWaitToGenerate();
}

// Zero can also mean that there is no generator, so IsWin checks for one itself before relying on
// this count.
int NormalGameWinChecker::BlocksLeft(GameView::GameView& gameView) const {
    MapGenerator::IMapGenerator* generator = gameView.MapGenerator();
    if (!generator) return 0;
    const MapGenerator::BlockAttribute* requireClear =
        blockAttributeDefine ? blockAttributeDefine->RequireClearAttribute() : nullptr;
    return generator->CountActiveBlocks(requireClear);
}

}  // namespace Tolvaris::GameComponents::Checker::WinChecker

namespace Tolvaris::GameComponents::Checker::LooseChecker {

// Having no space left already loses: 1 plays on, 0 ends the game.
bool NormalGameLooseChecker::IsLoosed(GameView::GameView& gameView) {
    MapMover::IMapMover* mover = gameView.MapMover();
    return mover && mover->CurrentSpaceWithBottom() <= 0;
}

}  // namespace Tolvaris::GameComponents::Checker::LooseChecker

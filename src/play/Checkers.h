// The questions a mode asks after every turn: is the game won, is it lost.
#pragma once

#include "board/BlockAttribute.h"
#include "platform/core/Asset.h"

namespace Tolvaris::GameComponents::GameView {
class GameView;
}

namespace Tolvaris::GameComponents::Checker::WinChecker {

class AbstractWinChecker : public Platform::Asset {
public:
    virtual bool IsWin(GameView::GameView& gameView) = 0;
};

// No active block must be cleared (asked first) and nothing waits to be placed.
class NormalGameWinChecker : public AbstractWinChecker {
public:
    bool IsWin(GameView::GameView& gameView) override;
    // The blocks on the field that must still be broken.
    int BlocksLeft(GameView::GameView& gameView) const;
    const BlockAttributeDefine::BlockAttributeDefine* blockAttributeDefine = nullptr;
};

class Ball100WinChecker : public NormalGameWinChecker {};

class ClassicWinChecker : public AbstractWinChecker {
public:
    bool IsWin(GameView::GameView&) override { return false; }
};

}  // namespace Tolvaris::GameComponents::Checker::WinChecker

namespace Tolvaris::GameComponents::Checker::LooseChecker {

class AbstractLooseChecker : public Platform::Asset {
public:
    virtual bool IsLoosed(GameView::GameView& gameView) = 0;
};

// The lowest block that must be cleared stands on or below the bottom line.
class NormalGameLooseChecker : public AbstractLooseChecker {
public:
    bool IsLoosed(GameView::GameView& gameView) override;
};

// One shot only: a turn that did not win is lost.
class Ball100GameLooseChecker : public AbstractLooseChecker {
public:
    bool IsLoosed(GameView::GameView&) override { return true; }
};

}  // namespace Tolvaris::GameComponents::Checker::LooseChecker

// What differs between the game modes, one record each (assets/config/modes.json): a new mode is
// one record and its scene.
#pragma once

#include <optional>
#include <string>

#include "play/GameMode.h"

namespace Tolvaris::GameComponents::MapGenerator {

struct GameModeRecord {
    enum class AfterWin { NextLevel, PlayAgain };
    enum class ScoreView { StarBar, ScoreAndBest };
    enum class Board { LevelMaps, Ball100Maps, EndlessRows };

    GameMode mode = GameMode::Normal;
    std::string name;           // on the command line: "normal"
    std::string scene;          // the play scene's name: "NormalGamePlay"
    std::string titleKey;       // the mode's title (text key), on its menu button too
    std::string menuButton;     // the name of the mode's button on the menu; empty: played from the level list
    std::string levelTitleKey;  // when set, the title names the level: its number fills {0}
    std::string winTitleKey;    // the win popup's title
    std::string winNextKey;     // the win popup's first button
    std::string loseTitleKey;    // the game-over popup's title and message; {0} in the message is
    std::string loseMessageKey;  // the number of blocks still to break
    std::string hintKey;         // under the ready-to-shoot bar's pad
    AfterWin afterWin = AfterWin::NextLevel;
    std::string winChecker;     // the checker assets' names
    std::string looseChecker;
    Board board = Board::LevelMaps;
    std::string saveSlot;         // the saved value a running game is kept in; empty: never saved
    std::string levelIndexValue;  // the saved value of the level index; empty: the shared one
    int revives = 0;                // continues offered per game before game over
    std::optional<int> startBalls;  // nothing: the level's entry of the start ball table
    ScoreView scoreView = ScoreView::StarBar;
    std::string bestScoreValue;        // the saved value of the mode's best score; empty: none kept
    bool dealsBoards = false;          // entering and playing again deal a new board at random into the
                                       // level index; a retry replays the board
    bool offersPaidActions = false;    // undo, triple balls and attack for diamonds
    bool offersAddBalls = false;       // a rewarded video can add balls at ready-to-shoot
    bool recordsLevelResults = false;  // a win is a level passed, with its stars (and counts for level missions)
    std::string startMission;          // the mission kind a started game counts ("enter_the_state")
};

}  // namespace Tolvaris::GameComponents::MapGenerator

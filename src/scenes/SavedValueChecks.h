// Saved values that index or count something, checked once their storage has loaded: one outside
// the game's limits (a damaged or edited file) is set back, with a message, before a screen reads it.
#pragma once

namespace BrickVolley {

class GameAssets;

// The level results (a level of the game, 0 to 3 stars, a score of 0 or more) and every mode's
// level index (a level of its maps; 0 or more for the endless board). Each one set back is logged.
void CheckSavedValues(GameAssets& assets);

}  // namespace BrickVolley

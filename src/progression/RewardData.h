// One mark of the reward progress bar: where it sits in score points and what it pays.
#pragma once

namespace Tolvaris::GameComponents::RewardProgressView {

struct RewardData {
    int score = 0;    // the mark's position in score points
    int diamond = 0;  // the mark's prize
};

}  // namespace Tolvaris::GameComponents::RewardProgressView

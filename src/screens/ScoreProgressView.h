// The score bar with its star marks, and the star count of the running game.
#pragma once

#include <vector>

#include "data/SavedDataObjects.h"
#include "platform/core/Component.h"
#include "platform/core/FrameRoutine.h"
#include "platform/widgets/RectTransform.h"
#include "screens/StarView.h"
#include "ui/UIProgressBar.h"

namespace Tolvaris::GameComponents::ScoreProgressView {

class ScoreProgressView : public Platform::Component {
public:
    struct StarConfig {
        float percent = 0;                     // share of maxScore at which the star is earned
        Platform::ObjectPtr<StarView> star;    // its mark
    };

    void OnEnable() override;

    // Counts the stars at once; the bar runs to the score over the next frames.
    void SetScore(int score);
    void SetMaxScore(int newMaxScore);
    // currentStar = how many shares the score is strictly above.
    void UpdateStarValue(int score);
    // The star count a score reaches for these shares and this maxScore.
    static int CountStars(const std::vector<float>& shares, int score, int maxScore);
    int TargetScore() const { return _targetScore; }

    std::vector<StarConfig> starConfigs;                  // the star marks on the bar
    UIProgressBar* uiProgressBar = nullptr;               // the bar
    Platform::ObjectPtr<Platform::RectTransform> outer;   // the bar's full extent
    int maxScore = 1;                                     // the score at which the bar is full
    float scoreAnimSpeed = 1;                             // full bars per second
    Packs::DataManager::SavedDataIntObject* currentStar = nullptr;  // the game's star count

private:
    // The bar and the marks at a score.
    void SetView(int score);
    Platform::FrameRoutine IeAnimate();
    // The run from a to b at scoreAnimSpeed; leaves the value reached in shown.
    Platform::FrameRoutine IeRun(int a, int b, int& shown);

    int _targetScore = 0;  // the latest score given
};

}  // namespace Tolvaris::GameComponents::ScoreProgressView

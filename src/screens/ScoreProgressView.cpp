// Star counting and the bar's fill animation.
#include "screens/ScoreProgressView.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Math.h"
#include "platform/core/Time.h"

namespace Tolvaris::GameComponents::ScoreProgressView {

namespace {
// A bar with no target is full from the start rather than dividing by zero.
double Share(int score, int maxScore) {
    // With a target of 0, a positive score gets an infinite share, which passes every finite mark
    // and is clamped to a full bar in SetView. A score of 0 gets share 0.
    if (maxScore == 0) return score > 0 ? INFINITY : (score < 0 ? -INFINITY : 0);
    return static_cast<double>(score) / maxScore;
}

// A star is earned once the score's share passes the star's mark.
bool Earned(float mark, double share) { return mark < share; }
}  // namespace

// The comparison is strict: for marks 0.25, 0.5 and 0.75 with maxScore 100, a score of 50 counts
// one star and 51 counts two.
int ScoreProgressView::CountStars(const std::vector<float>& shares, int score, int maxScore) {
    const double share = Share(score, maxScore);
    return static_cast<int>(std::count_if(shares.begin(), shares.end(), [share](float p) { return Earned(p, share); }));
}

void ScoreProgressView::OnEnable() { StartRoutine(IeAnimate()); }

void ScoreProgressView::SetScore(int score) {
    UpdateStarValue(score);
    // Only the target is stored here; the loop in IeAnimate notices the difference and runs the
    // bar to it.
    _targetScore = score;
}

void ScoreProgressView::SetMaxScore(int newMaxScore) {
    maxScore = newMaxScore;
    UpdateStarValue(_targetScore);
}

void ScoreProgressView::UpdateStarValue(int score) {
    if (!currentStar) return;
    const double share = Share(score, maxScore);
    // Counted in place: this runs at every point scored.
    const auto stars = std::count_if(starConfigs.begin(), starConfigs.end(),
                                     [share](const StarConfig& config) { return Earned(config.percent, share); });
    currentStar->SetValue(static_cast<int>(stars));
}

void ScoreProgressView::SetView(int score) {
    const double share = Share(score, maxScore);
    const float p = static_cast<float>(std::clamp(share, 0.0, 1.0));
    if (uiProgressBar) uiProgressBar->SetPercent(p);
    for (const StarConfig& config : starConfigs) {
        // The marks follow the score being shown, not currentStar, so they light up as the bar
        // reaches them.
        if (StarView* star = config.star.Get()) star->SetActive(config.percent <= p);
    }
}

Platform::FrameRoutine ScoreProgressView::IeAnimate() {
    // The bar's width is read a frame after enabling, which gives the layout a chance to size it
    // first.
    co_await Platform::NextFrame();
    if (Platform::RectTransform* bar = outer.Get()) {
        const float width = bar->Size().x;
        for (const StarConfig& config : starConfigs) {
            StarView* star = config.star.Get();
            auto* rect = star ? star->Owner().GetComponent<Platform::RectTransform>() : nullptr;
            // A mark at 0.25 on a bar 400 wide is placed at x 100; its height is kept.
            if (rect) rect->SetAnchoredPosition({width * config.percent, rect->AnchoredPosition().y});
        }
    }
    // After enabling, the bar starts at the latest score without a run.
    int shown = _targetScore;
    SetView(shown);
    while (true) {
        // The run gets its target by value. A score arriving during it leaves shown different from
        // _targetScore, so another run follows from there.
        if (shown != _targetScore) co_await IeRun(shown, _targetScore, shown);
        co_await Platform::NextFrame();
    }
}

Platform::FrameRoutine ScoreProgressView::IeRun(int a, int b, int& shown) {
    const double speed = static_cast<double>(scoreAnimSpeed) * maxScore;
    // The speed is in points per second: with scoreAnimSpeed 1 and maxScore 200, going from 50 to
    // 150 takes half a second. A speed of 0 or less skips the loop and jumps to b.
    const double duration = speed > 0 ? std::abs(static_cast<double>(b) - a) / speed : 0;
    double t = 0;
    while (t < duration) {
        const int v = Platform::Mathf::RoundToInt(static_cast<float>(a + (static_cast<double>(b) - a) * (t / duration)));
        SetView(v);
        // From maxScore upwards the bar is full, so the rest of the run would show no movement.
        if (v >= maxScore) break;
        co_await Platform::NextFrame();
        t += Platform::Time::DeltaTime();
    }
    // Lands exactly on b, however the loop ended.
    SetView(b);
    shown = b;
}

}  // namespace Tolvaris::GameComponents::ScoreProgressView

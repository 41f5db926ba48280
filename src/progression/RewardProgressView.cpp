// Filling the reward bar and paying its marks.
#include "progression/RewardProgressView.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "ui/TextFormat.h"

namespace Tolvaris::GameComponents::RewardProgressView {

// Animates the bar from the share of oldScore to that of newScore, then settles the result.
// Enabling the view lays out the marks and starts the fill routine; each fill step sends the
// fraction out and lays the marks out again. Only when the fill ends does it look up a passed
// mark, move oldScore up to newScore and announce the prize, so a fill stopped midway leaves both
// scores as they were.
std::optional<RewardData> RewardProgressConfig::GetReward(int oldScore, int newScore) const {
    for (const RewardData& reward : rewards) {
        if (oldScore < reward.score && reward.score <= newScore) return reward;
    }
    return std::nullopt;
}

float RewardProgressConfig::ScoreToPercent(int score) const {
    if (totalScore <= 0) return 0;
    return std::clamp(static_cast<float>(score) / static_cast<float>(totalScore), 0.0f, 1.0f);
}

void RewardLabelView::Show(int diamond, bool passed) {
    actionSetString.Invoke(Packs::FormatGrouped(diamond));
    Active();
    if (passed) onPassed.Invoke();
    else onNotPassed.Invoke();
}

void RewardProgressView::OnEnable() {
    UpdateView();
    StartAnim();
}

void RewardProgressView::StartAnim() {
    // Stopping the earlier routine first keeps two fills from driving the bar at once.
    StopRoutine(_routine);
    _routine = StartRoutine(IeFill());
}

void RewardProgressView::UpdateView() {
    RewardLabelView* labelTemplate = rewardLabelViewTemplate.Get();
    Platform::RectTransform* bar = progressRect.Get();
    if (!labelTemplate || !bar || !rewardProgressConfig) return;
    labelTemplate->Owner().SetActive(false);
    for (Packs::PoolerPack::PoolerStore* store : _pooler.GetListPoolerStore()) {
        for (Packs::PoolerPack::IObjPooler* mark : store->Views()) mark->Inactive();
    }
    const float width = bar->Size().x;
    const float y = labelTemplate->Owner().GetComponent<Platform::RectTransform>()->AnchoredPosition().y;
    const int reached = Read(newScore);
    for (const RewardData& reward : rewardProgressConfig->GetRewards()) {
        RewardLabelView* mark = _pooler.GetObj(labelTemplate, &bar->Owner());
        if (!mark) continue;
        // Judged by the final score, so marks about to be passed look passed from the first frame
        // of the fill.
        mark->Show(reward.diamond, reached >= reward.score);
        auto* rect = mark->Owner().GetComponent<Platform::RectTransform>();
        // With a width of 600 and a total of 200, a mark at 50 lands at x = 150.
        rect->SetAnchoredPosition({width * rewardProgressConfig->ScoreToPercent(reward.score), y});
        mark->GetTransform().SetLocalScale({1, 1, 1});
    }
}

void RewardProgressView::SetFill(float from, float to, float fraction) {
    actionSetPerfect.Invoke(from + (to - from) * std::clamp(fraction, 0.0f, 1.0f));
    UpdateView();
}

Platform::FrameRoutine RewardProgressView::IeFill() {
    if (!rewardProgressConfig) co_return;
    const float from = rewardProgressConfig->ScoreToPercent(Read(oldScore));
    const float to = rewardProgressConfig->ScoreToPercent(Read(newScore));
    // From 0.2 to 0.7 at speed 0.5 takes one second; a speed of 0 or less skips the loop and jumps
    // to the end.
    const float duration = animSpeed > 0 ? std::fabs(to - from) / animSpeed : 0;
    for (float t = 0; t < duration; t += Platform::Time::DeltaTime()) {
        SetFill(from, to, t / duration);
        co_await Platform::NextFrame();
    }
    // The loop ends before drawing fraction 1, so the exact end is set here.
    SetFill(from, to, 1);
    OnDoneAnim();
}

void RewardProgressView::OnDoneAnim() {
    const int before = Read(oldScore);
    const int after = Read(newScore);
    const std::optional<RewardData> reward = rewardProgressConfig->GetReward(before, after);
    // With the scores now equal, a later run finds no mark between them and pays nothing twice.
    if (oldScore) oldScore->SetValue(after);
    if (reward) onGotReward.Invoke(*reward);
    // Points beyond the total are not carried over: 120 of 100 restarts at 0.
    if (after >= rewardProgressConfig->TotalScore()) {
        if (oldScore) oldScore->SetValue(0);
        if (newScore) newScore->SetValue(0);
    }
}

}  // namespace Tolvaris::GameComponents::RewardProgressView

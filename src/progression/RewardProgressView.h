// The reward progress bar: scores of several games fill it; passing a mark offers its diamonds,
// and a full bar starts again from empty.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/SavedDataObjects.h"
#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/FrameRoutine.h"
#include "platform/core/Object.h"
#include "platform/widgets/RectTransform.h"
#include "progression/RewardData.h"
#include "ui/ObjPooler.h"
#include "ui/Pooler.h"

namespace Tolvaris::GameComponents::RewardProgressView {

class RewardProgressConfig : public Platform::Asset {
public:
    int TotalScore() const { return totalScore; }
    const std::vector<RewardData>& GetRewards() const { return rewards; }
    // The first mark in list order with oldScore < its score <= newScore.
    std::optional<RewardData> GetReward(int oldScore, int newScore) const;
    // score / totalScore, held inside 0..1.
    float ScoreToPercent(int score) const;

    int totalScore = 1;                // editor: the score of a full bar, above 0
    std::vector<RewardData> rewards;   // editor, in this order
};

// One mark on the bar.
class RewardLabelView : public Packs::PoolerPack::ObjPooler {
public:
    // The diamonds as text, the mark shown, then onPassed or onNotPassed.
    void Show(int diamond, bool passed);

    Platform::BoundEvent<const std::string&> actionSetString;
    Platform::BoundEvent<> onPassed;
    Platform::BoundEvent<> onNotPassed;
};

class RewardProgressView : public Platform::Component {
public:
    // Lays out the marks, then animates the fill from oldScore to newScore.
    void OnEnable() override;
    void StartAnim();
    // The marks, coloured by newScore, along progressRect.
    void UpdateView();

    Platform::BoundEvent<float> actionSetPerfect;                   // the fill, 0..1
    float animSpeed = 0.5f;                                         // fill fraction per second, above 0
    Packs::DataManager::SavedDataIntObject* oldScore = nullptr;     // the bar's score before the latest games
    Packs::DataManager::SavedDataIntObject* newScore = nullptr;     // and after them
    RewardProgressConfig* rewardProgressConfig = nullptr;
    Platform::BoundEvent<const RewardData&> onGotReward;            // a mark was passed
    Platform::ObjectPtr<Platform::RectTransform> progressRect;      // spans the bar
    Platform::ObjectPtr<RewardLabelView> rewardLabelViewTemplate;   // a mark

private:
    Platform::FrameRoutine IeFill();
    void SetFill(float from, float to, float fraction);
    void OnDoneAnim();
    static int Read(Packs::DataManager::SavedDataIntObject* value) { return value ? value->Value() : 0; }

    Packs::PoolerPack::Pooler _pooler;  // the marks
    Platform::RoutineHandle _routine;
};

}  // namespace Tolvaris::GameComponents::RewardProgressView

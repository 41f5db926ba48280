// The reward progress bar: which mark a step of scores pays, the fill animation, the marks' looks
// and the restart of a full bar.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "data/JsonDataStorage.h"
#include "data/SavedDataObjects.h"
#include "platform/core/Prefab.h"
#include "platform/widgets/RectTransform.h"
#include "progression/RewardProgressView.h"
#include "support/TestWorld.h"

using namespace Tolvaris::GameComponents::RewardProgressView;

namespace {

// Checks how a bar of scores turns into diamonds. The config finds the mark that a step of scores
// pays, and the view animates the fill from the old score to the new one, pays through onGotReward
// and then stores the scores. The tests share a bar of 300 points with marks at 100 and 200, worth
// 10 and 25 diamonds. The fixture records fills, payments and mark looks through bound actions,
// and starts the view by activating its object after the scores are set.
void Fill(RewardProgressConfig& config) {
    config.totalScore = 300;
    config.rewards = {{100, 10}, {200, 25}};
}

TEST(RewardProgressConfig, AStepPaysTheFirstMarkItCrossesOnly) {
    RewardProgressConfig config;
    Fill(config);
    // A mark is paid when from is below it and to is at or above it. So 99 to 100 pays, 100 to 150
    // does not pay the same mark again, and 50 to 250 crosses both marks but pays just the one at
    // 100.
    const struct {
        int from, to;
        std::optional<int> paidMark;
    } cases[] = {{50, 150, 100}, {150, 250, 200}, {50, 250, 100}, {100, 150, std::nullopt}, {99, 100, 100},
                 {150, 150, std::nullopt}, {250, 400, std::nullopt}, {0, 300, 100}};
    for (const auto& c : cases) {
        const std::optional<RewardData> reward = config.GetReward(c.from, c.to);
        EXPECT_EQ(reward ? std::optional<int>(reward->score) : std::nullopt, c.paidMark) << c.from << "->" << c.to;
    }
    // The share of the bar is held between 0 and 1, so scores off either end cannot push the fill
    // outside it.
    EXPECT_FLOAT_EQ(config.ScoreToPercent(150), 0.5f);
    EXPECT_FLOAT_EQ(config.ScoreToPercent(-5), 0);
    EXPECT_FLOAT_EQ(config.ScoreToPercent(900), 1);
}

struct RewardBarFixture : ::testing::Test {
    RewardBarFixture() {
        storage.fileName = "save.json";
        for (auto* value : {&oldScore, &newScore}) value->sourceData.objTarget = &storage;
        oldScore.dataKey = "reward_old";
        newScore.dataKey = "reward_new";
        Fill(config);
        viewObject = &world.Create("RewardBar");
        // Kept inactive while it is put together, so the view does not start before its fields and
        // scores are set.
        viewObject->SetActive(false);
        auto& rect = viewObject->AddComponent<Platform::RectTransform>();
        // 600 wide for 300 points, so each point is 2 units and the mark at 200 belongs at x =
        // 400.
        rect.SetSizeDelta({600, 20});
        auto& label = *markPrefab.Instantiate(viewObject).GetComponent<RewardLabelView>();
        view = &viewObject->AddComponent<RewardProgressView>();
        view->animSpeed = 1;
        view->oldScore = &oldScore;
        view->newScore = &newScore;
        view->rewardProgressConfig = &config;
        view->progressRect = &rect;
        view->rewardLabelViewTemplate = &label;
        view->actionSetPerfect.Bind([this](float fill) { fills.push_back(fill); });
        view->onGotReward.Bind([this](const RewardData& reward) { paid.push_back(reward.diamond); });
    }
    // The scores must be stored before the object is activated, because the view begins from them.
    void Open(int from, int to) {
        oldScore.SetValue(from);
        newScore.SetValue(to);
        viewObject->SetActive(true);
    }

    TestSupport::TestWorld world;
    Packs::DataManager::BaseDataStorage::JsonDataStorage storage;
    Packs::DataManager::SavedDataIntObject oldScore, newScore;
    RewardProgressConfig config;
    // Each label adds its text to marks, and the passed or not-passed event then adds a sign to
    // the last entry. This relies on the text being set before the event. The function runs in the
    // constructor's body, when the vectors declared further down already exist.
    Platform::Prefab markPrefab{"Mark", [this](Platform::SceneObject& root) {
                                    root.AddComponent<Platform::RectTransform>().SetAnchoredPosition({0, 30});
                                    auto& label = root.AddComponent<RewardLabelView>();
                                    label.actionSetString.Bind([this](const std::string& text) { marks.push_back(text); });
                                    label.onPassed.Bind([this] { marks.back() += "+"; });
                                    label.onNotPassed.Bind([this] { marks.back() += "-"; });
                                }};
    Platform::SceneObject* viewObject = nullptr;
    RewardProgressView* view = nullptr;
    std::vector<std::string> marks;  // "10+": the mark's text, passed or not, in the order shown
    std::vector<float> fills;
    std::vector<int> paid;
};

TEST_F(RewardBarFixture, TheFillRunsFromTheOldToTheNewScoreThenPaysTheMark) {
    Open(50, 150);
    ASSERT_FALSE(fills.empty());
    EXPECT_NEAR(fills.front(), 50.0f / 300, 1e-5);
    EXPECT_TRUE(paid.empty());
    // From 50 to 150 is 100 of 300 points, about 0.33 seconds of filling, so the animation has
    // ended by now.
    world.StepSeconds(0.4f);  // a third of the bar at one bar per second
    EXPECT_EQ(paid, std::vector<int>{10});
    EXPECT_NEAR(fills.back(), 0.5f, 1e-5);
    for (size_t i = 1; i < fills.size(); ++i) EXPECT_GE(fills[i], fills[i - 1]);
    // The old score catches up with the new one, so opening the bar again would not pay this mark
    // twice.
    EXPECT_EQ(oldScore.Value(), 150);
    EXPECT_EQ(newScore.Value(), 150);
    // The marks are coloured by the final score, and there are always just two of them.
    ASSERT_GE(marks.size(), 2u);
    // Labels may be shown more than once, so the last two entries are compared: 150 is past 100
    // but short of 200.
    EXPECT_EQ(std::vector<std::string>(marks.end() - 2, marks.end()), (std::vector<std::string>{"10+", "25-"}));
    int activeMarks = 0;
    for (size_t i = 0; i < viewObject->ChildCount(); ++i) activeMarks += viewObject->Child(i).ActiveSelf();
    EXPECT_EQ(activeMarks, 2);
    const auto* second = viewObject->Child(viewObject->ChildCount() - 1).GetComponent<Platform::RectTransform>();
    EXPECT_FLOAT_EQ(second->AnchoredPosition().x, 400);
    EXPECT_FLOAT_EQ(second->AnchoredPosition().y, 30);
}

TEST_F(RewardBarFixture, AFullBarPaysOneMarkAndStartsAgainEmpty) {
    // The fill stops at the end of the bar although 320 is past it; the way from 50 to 300 takes
    // about 0.83 seconds.
    Open(50, 320);
    world.StepSeconds(1.2f);
    // The step crosses both marks, yet the one at 100 is paid alone, and then both scores go back
    // to 0.
    EXPECT_EQ(paid, std::vector<int>{10});
    EXPECT_EQ(oldScore.Value(), 0);
    EXPECT_EQ(newScore.Value(), 0);
}

TEST_F(RewardBarFixture, NoNewScoreFinishesAtOnceAndPaysNothing) {
    // With equal scores there is nothing to animate: one fill is set during activation, without a
    // frame being stepped.
    Open(120, 120);
    EXPECT_EQ(fills.size(), 1u);
    EXPECT_TRUE(paid.empty());
    EXPECT_EQ(std::vector<std::string>(marks.end() - 2, marks.end()), (std::vector<std::string>{"10+", "25-"}));
}

TEST_F(RewardBarFixture, AMarkReachedExactlyShowsPassed) {
    // The mark at 100 is where the step begins, so it is not paid; the one at 200 is where it
    // ends, so it pays 25 and counts as passed.
    Open(100, 200);
    world.StepSeconds(0.5f);
    EXPECT_EQ(paid, std::vector<int>{25});
    EXPECT_EQ(std::vector<std::string>(marks.end() - 2, marks.end()), (std::vector<std::string>{"10+", "25+"}));
}

}  // namespace

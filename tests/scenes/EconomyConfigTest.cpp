// The shipped economy reads whole, and bad values are refused with what is wrong.
#include <gtest/gtest.h>

#include <fstream>

#include "scenes/GameAssets.h"
#include "scenes/RewardAssets.h"
#include "support/TestWorld.h"

using namespace BrickVolley;

namespace {

// Loads the economy settings from JSON and checks both outcomes: the shipped file gives usable
// values that pass on to the reward assets, and a broken file gives no economy but an error text.
// The bad cases go through a temporary file, rewritten for each case.
TEST(EconomyConfig, TheShippedFileReadsWithItsPricesAndRewards) {
    std::string error;
    const auto economy = EconomyConfig::Load(GameAssets::DefaultFolder() / "config" / "economy.json", error);
    ASSERT_TRUE(economy) << error;
    EXPECT_EQ(economy->dailyBonus, 300);
    EXPECT_GT(economy->attack.cost, 0);
    EXPECT_FALSE(economy->undo.freeUsesValue.empty());
    ASSERT_FALSE(economy->rewards.empty());
    // The last mark lies exactly at the end of the bar, so filling the bar reaches the final
    // reward.
    EXPECT_EQ(economy->rewards.back().score, economy->rewardTotalScore);
    RewardAssets assets(*economy);
    EXPECT_EQ(assets.RewardProgress().TotalScore(), economy->rewardTotalScore);
    EXPECT_EQ(assets.RewardProgress().GetRewards().size(), economy->rewards.size());
}

TEST(EconomyConfig, BadValuesAreRefusedWithWhatIsWrong) {
    TestSupport::TempFolder folder;
    // Each case pairs a short JSON text with words the error must contain, for example the full
    // path of the wrong value.
    const struct {
        const char* text;
        const char* reason;
    } cases[] = {
        {R"({"dailyBonus": -5})", "dailyBonus is below 0"},
        {R"({"paidActions": {"undo": {"cost": -1}}})", "paidActions.undo.cost is below 0"},
        {R"({"rewardProgress": {"totalScore": 0}})", "rewardProgress.totalScore is not above 0"},
        {R"({"rewardProgress": {"totalScore": 100, "rewards": [{"score": 150, "diamond": 5}]}})", "a mark must lie on the bar"},
        {R"({"gifts": {"special": []}})", "gifts.special is empty"},
        {R"({"gifts": {"normal": [10, 0]}})", "gifts.normal holds a prize that is not above 0"},
        {R"({"gifts": {"normal": "many"}})", "economy.json: "},
        {R"([1, 2])", ""},
    };
    for (const auto& c : cases) {
        const auto file = folder.Path() / "economy.json";
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // Load opens the file, and the previous case is overwritten.
        std::ofstream(file) << c.text;
        std::string error;
        EXPECT_FALSE(EconomyConfig::Load(file, error)) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << " -> " << error;
    }
}

}  // namespace

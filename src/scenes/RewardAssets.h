// The economy of assets/config/economy.json and the reward assets made from it: prices of the paid
// actions, the daily bonus, the reward bar, the gift boxes and the diamond reward helper.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "progression/GiftMapStore.h"
#include "progression/PopupGetDiamondReward.h"
#include "progression/RewardProgressView.h"
#include "ui/IconFlyGeneratorHelper.h"

namespace BrickVolley {

struct PaidActionPrice {
    int cost = 0;               // diamonds per use, 0 or more
    std::string freeUsesValue;  // the saved value counting the free uses left; may be empty
};

struct EconomyConfig {
    int dailyBonus = 300;
    PaidActionPrice attack{60, ""};
    PaidActionPrice undo{40, ""};
    PaidActionPrice tripleBalls{50, ""};
    int rewardTotalScore = 3000;
    float rewardAnimSpeed = 0.6f;
    std::vector<Tolvaris::GameComponents::RewardProgressView::RewardData> rewards;
    std::vector<int> normalGift{50};   // diamonds a normal box may pay
    std::vector<int> specialGift{150};

    // Nothing, with the reason, when the file cannot be read or a value is out of range (a
    // negative price or prize, marks outside the bar, an empty gift list).
    static std::optional<EconomyConfig> Load(const std::filesystem::path& file, std::string& error);
};

// Made once for the run; scenes point into it.
class RewardAssets {
public:
    // The shipped economy; the defaults above, with the reason logged, when it cannot be read.
    RewardAssets();
    explicit RewardAssets(const EconomyConfig& economy);

    const EconomyConfig& Economy() const { return _economy; }
    Tolvaris::GameComponents::GiftMapStore::GiftMapStore& Gifts() { return _gifts; }
    Tolvaris::GameComponents::RewardProgressView::RewardProgressConfig& RewardProgress() { return _rewardProgress; }
    Tolvaris::GameComponents::Popups::PopupGetDiamondReward::DiamondRewardReceiveHelper::DiamondRewardReceiveHelper&
    DiamondReward() {
        return _diamondReward;
    }

    // The scene's flying-icon generator publishes itself here.
    Packs::IconFly::IconFlyGeneratorInstance& IconFly() { return _iconFly; }

private:
    void Make();

    EconomyConfig _economy;
    Tolvaris::GameComponents::GiftMapStore::GiftMapStore _gifts;
    Tolvaris::GameComponents::RewardProgressView::RewardProgressConfig _rewardProgress;
    Tolvaris::GameComponents::Popups::PopupGetDiamondReward::DiamondRewardReceiveHelper::DiamondRewardReceiveHelper _diamondReward;
    Packs::IconFly::IconFlyGeneratorInstance _iconFly;
};

}  // namespace BrickVolley

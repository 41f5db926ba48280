// Reading the economy and making the reward assets.
#include "scenes/RewardAssets.h"

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/io/JsonFile.h"
#include "scenes/GameAssets.h"

namespace BrickVolley {

namespace {
using nlohmann::json;

// Reads the economy from JSON over built-in defaults and fills the reward assets from the result.
// The helpers take the default by value and return it changed or untouched, and they throw on a
// value out of range. Load catches that and gives back either a complete configuration or none,
// never a half-read one. The constructors settle _economy first and then call Make, which copies
// the reward bar's numbers into its asset.
PaidActionPrice ReadPrice(const json& actions, const char* name, PaidActionPrice price) {
    if (!actions.contains(name)) return price;
    const json& entry = actions.at(name);
    // Each field falls back on its own: an attack entry with only a cost of 70 replaces the
    // default 60 and keeps the default freeUsesValue.
    price.cost = entry.value("cost", price.cost);
    price.freeUsesValue = entry.value("freeUses", price.freeUsesValue);
    // A price of 0 passes, which makes the action free.
    if (price.cost < 0) throw std::invalid_argument(std::string("paidActions.") + name + ".cost is below 0");
    return price;
}

// A list in the file replaces the default list as a whole. One bad prize rejects it all: 50, 0
// throws because of the 0.
std::vector<int> ReadPrizes(const json& gifts, const char* name, std::vector<int> prizes) {
    if (!gifts.contains(name)) return prizes;
    prizes = gifts.at(name).get<std::vector<int>>();
    if (prizes.empty()) throw std::invalid_argument(std::string("gifts.") + name + " is empty");
    for (int prize : prizes) {
        if (prize <= 0) throw std::invalid_argument(std::string("gifts.") + name + " holds a prize that is not above 0");
    }
    return prizes;
}
}  // namespace

// Wrong JSON types throw from the library and bad ranges throw from the checks below; both end in
// the same catch.
std::optional<EconomyConfig> EconomyConfig::Load(const std::filesystem::path& file, std::string& error) {
    const std::optional<json> read = Platform::ReadJsonObject(file, error);
    if (!read) return std::nullopt;
    const json& root = *read;
    EconomyConfig config;
    try {
        config.dailyBonus = root.value("dailyBonus", config.dailyBonus);
        if (config.dailyBonus < 0) throw std::invalid_argument("dailyBonus is below 0");
        const json actions = root.value("paidActions", json::object());
        config.attack = ReadPrice(actions, "attack", config.attack);
        config.undo = ReadPrice(actions, "undo", config.undo);
        config.tripleBalls = ReadPrice(actions, "tripleBalls", config.tripleBalls);
        const json progress = root.value("rewardProgress", json::object());
        config.rewardTotalScore = progress.value("totalScore", config.rewardTotalScore);
        config.rewardAnimSpeed = progress.value("animSpeed", config.rewardAnimSpeed);
        // Checked before the marks are read, because each mark is measured against this total.
        if (config.rewardTotalScore <= 0) throw std::invalid_argument("rewardProgress.totalScore is not above 0");
        // Written as a negation so that a value that does not compare at all would fail too.
        if (!(config.rewardAnimSpeed > 0)) throw std::invalid_argument("rewardProgress.animSpeed is not above 0");
        for (const json& mark : progress.value("rewards", json::array())) {
            const Tolvaris::GameComponents::RewardProgressView::RewardData reward{mark.at("score").get<int>(),
                                                                                 mark.at("diamond").get<int>()};
            // With a total of 3000, a mark at 3000 is accepted as the end of the bar, while 0 and
            // 3001 are refused.
            if (reward.score <= 0 || reward.score > config.rewardTotalScore || reward.diamond <= 0)
                throw std::invalid_argument("rewardProgress.rewards: a mark must lie on the bar and pay above 0");
            config.rewards.push_back(reward);
        }
        const json gifts = root.value("gifts", json::object());
        config.normalGift = ReadPrizes(gifts, "normal", config.normalGift);
        config.specialGift = ReadPrizes(gifts, "special", config.specialGift);
    } catch (const std::exception& e) {
        error = file.filename().string() + ": " + e.what();
        return std::nullopt;
    }
    return config;
}

RewardAssets::RewardAssets() {
    std::string error;
    // The file's values are taken over only after Load succeeded; otherwise _economy keeps its
    // member defaults and the run goes on with them.
    if (auto economy = EconomyConfig::Load(GameAssets::DefaultFolder() / "config" / "economy.json", error)) _economy = *economy;
    else Platform::Log::Error("Configuration: " + error);
    Make();
}

RewardAssets::RewardAssets(const EconomyConfig& economy) : _economy(economy) { Make(); }

// Needs _economy in its final state, since the bar gets copies and does not follow later changes.
void RewardAssets::Make() {
    _gifts.SetName("GiftMapStore");
    _rewardProgress.SetName("RewardProgressConfig");
    _rewardProgress.totalScore = _economy.rewardTotalScore;
    _rewardProgress.rewards = _economy.rewards;
    _diamondReward.SetName("DiamondRewardReceiveHelper");
}

}  // namespace BrickVolley

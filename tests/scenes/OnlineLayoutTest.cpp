// The leaderboard's and the more-games popup's layout in online.json: the shipped one loads as
// designed, and bad values are refused with what is wrong.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "scenes/GameAssets.h"
#include "support/TestWorld.h"

using BrickVolley::GameAssets;

namespace {

TEST(OnlineLayout, TheShippedFileLoadsWithTheLookOfTheDesign) {
    GameAssets assets(GameAssets::DefaultFolder());
    // The message of an assertion is evaluated only when it fails, so front() is not called on an
    // empty list.
    ASSERT_TRUE(assets.Errors().empty()) << assets.Errors().front();
    const auto& board = assets.Online().Layout();
    EXPECT_EQ(board.tabHeight, 88);
    EXPECT_EQ(board.listHeight, 760);
    EXPECT_GE(board.tabTextSize, 28);
    const auto& more = assets.Online().MoreGames();
    EXPECT_EQ(more.listHeight, 900);
    EXPECT_EQ(more.statusHeight, 84);
}

// The shipped assets with one value of online.json replaced: the errors of loading them.
std::vector<std::string> ErrorsWith(const char* section, const char* key, const nlohmann::json& value) {
    TestSupport::TempFolder folder;
    // The whole folder is copied, so the one changed value is the only difference from the shipped
    // assets, and those stay untouched.
    std::filesystem::copy(GameAssets::DefaultFolder(), folder.Path(), std::filesystem::copy_options::recursive);
    const auto file = folder.Path() / "config" / "online.json";
    nlohmann::json online = nlohmann::json::parse(std::ifstream(file));
    online[section][key] = value;
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the assets read it. The reading stream above is closed in the same way before this
    // one opens.
    std::ofstream(file) << online.dump();
    GameAssets assets(folder.Path());
    return assets.Errors();
}

TEST(OnlineLayout, BadValuesAreRefusedWithWhatIsWrong) {
    struct Case {
        const char* section;
        const char* key;
        nlohmann::json value;
        const char* expected;
    };
    // The cases cover different refusals: numbers below their range, a text where a number
    // belongs, a number where a switch belongs, and a line height that is wrong only when compared
    // with the row height.
    const Case cases[] = {
        {"leaderboard", "tabGap", -1, "online.json: leaderboard.tabGap is -1, outside 0 to 100"},
        {"leaderboard", "lineTextSize", 20, "online.json: leaderboard.lineTextSize is 20, outside 28 to 200"},
        {"leaderboard", "rowHeight", "tall", "online.json: leaderboard.rowHeight is not a number"},
        {"leaderboard", "lineHeight", 120, "online.json: leaderboard.lineHeight is taller than rowHeight"},
        {"moreGames", "listHeight", 200, "online.json: moreGames.listHeight is 200, outside 300 to 1100"},
        {"moreGames", "statusTextSize", 12, "online.json: moreGames.statusTextSize is 12, outside 28 to 200"},
        {"moreGames", "isNeedShowMoreAppPopup", 1, "online.json: moreGames.isNeedShowMoreAppPopup is not true or false"},
    };
    for (const Case& c : cases) {
        // The expected message is searched for among the errors, because one bad value may cause
        // others as well.
        const std::vector<std::string> errors = ErrorsWith(c.section, c.key, c.value);
        EXPECT_NE(std::find(errors.begin(), errors.end(), c.expected), errors.end())
            << c.expected << "\nfirst error: " << (errors.empty() ? "none" : errors.front());
    }
}

}  // namespace

// Reading missions.json and themes.json: the shipped files, and what a damaged file costs.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "data/JsonDataStorage.h"
#include "platform/core/Log.h"
#include "scenes/GameAssets.h"
#include "scenes/ProgressionAssets.h"
#include "scenes/UiAssets.h"
#include "support/TestWorld.h"

using namespace BrickVolley;
using Packs::Mission::MissionType;

namespace {

// The stream is a temporary, so it is flushed and closed at the end of the statement; the text is
// on the disk before a test builds its reader. Writing to an existing file replaces its contents.
void Write(const std::filesystem::path& file, const std::string& text) { std::ofstream(file) << text; }

// Gives the configs something to refer to: a storage and three saved values, registered under the
// names that the JSON texts of the tests use. A mission's "progress" is looked up among these
// names, and a theme whose id equals one of them is refused.
struct Configs : ::testing::Test {
    Configs() {
        // Each value below is given the address of this storage, so it has to stay where it is
        // while further objects are added to the registry.
        auto& storage = registry.Add<Packs::DataManager::BaseDataStorage::JsonDataStorage>("GameDataStorage");
        storage.fileName = "game.json";
        for (const char* name : {"Wins", "Levels", "AnalyticsOn"}) {
            // The name is wrapped in a std::string because comparing two const char* would compare
            // addresses, not letters. This one value holds a bool, the other two hold integers.
            if (std::string(name) == "AnalyticsOn") {
                registry.Add<Packs::DataManager::SavedDataBoolObject>(name).sourceData.objTarget = &storage;
            } else {
                registry.Add<Packs::DataManager::SavedDataIntObject>(name).sourceData.objTarget = &storage;
            }
        }
    }
    TestSupport::TestWorld world;
    TestSupport::TempFolder config;
    Platform::AssetRegistry registry;
    // Handed to the ProgressionAssets constructor, which appends what it refuses; the tests check
    // the number of messages and, for whole files, their order.
    std::vector<std::string> errors;
};

TEST(ProgressionAssets, TheShippedFilesMakeTwelveThemesOrMoreAndBothMissionLists) {
    Platform::LogCapture log;
    GameAssets assets(GameAssets::DefaultFolder());
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(assets.Errors().empty()) << assets.Errors().front();
    ProgressionAssets& progression = assets.Progression();
    const auto& themes = progression.Themes().GetListBallThemes();
    // A lower bound, so themes can be added to the shipped file without touching this test.
    ASSERT_GE(themes.size(), 12u);
    // A set drops duplicates, so a label used twice leaves it smaller than the theme list: 12
    // themes with one shared label would give 11.
    std::set<std::string> labels;
    for (const auto* theme : themes) {
        // Asserted rather than expected, because the sprite is dereferenced two lines further
        // down.
        ASSERT_NE(theme->NormalSprite(), nullptr);
        ASSERT_NE(theme->SpecialSprite(), nullptr);
        EXPECT_FALSE(theme->NormalSprite()->PixelsFor(40, 40).Empty());
        labels.insert(theme->Label());
    }
    EXPECT_EQ(labels.size(), themes.size());
    EXPECT_EQ(progression.Themes().defaultTheme->CurrentPrice(), 0);
    EXPECT_FALSE(progression.DailyMissions().empty());
    EXPECT_FALSE(progression.MainMissions().empty());
    for (const auto& mission : progression.DailyMissions()) EXPECT_TRUE(mission.isDailyMissionType());
    for (const auto& mission : progression.MainMissions()) EXPECT_TRUE(mission.isMainMissionType());
    // Every label and title has its text.
    progression.UseTexts(UiAssets::ShippedTexts());
    // The log has been captured since before the assets were built, but this looks for one key
    // only; the loops below cover each theme and mission by its text pointer.
    EXPECT_FALSE(log.Contains(Platform::LogLevel::Error, "Text 'theme.classic' is missing"));
    for (const auto* theme : themes) EXPECT_NE(theme->labelText, nullptr) << theme->Id();
    for (const auto& mission : progression.DailyMissions()) EXPECT_NE(mission.titleText, nullptr) << mission.title;
    for (const auto& mission : progression.MainMissions()) EXPECT_NE(mission.titleText, nullptr) << mission.title;
    // Tied to the first main mission of the shipped file: reordering the list or changing that
    // target of 10 means changing this line.
    EXPECT_EQ(progression.MainMissions()[0].Title(), "Win 10 levels");
}

// Each refused theme object has a single fault, so a check that stops working shows up as one
// extra id and one missing error. Of the eight theme entries only A and E survive; of the four
// daily missions only the first does.
TEST_F(Configs, BadEntriesAreReportedAndLeftOutTheRestIsKept) {
    Write(config.Path() / "themes.json", R"({"storage": "GameDataStorage", "default": "A", "themes": [
        {"id": "A", "label": "A", "labelKey": "theme.a", "pattern": "solid", "base": "#FFFFFF", "detail": "#000000", "rim": "#FF0000", "price": 0, "oldPrice": 0},
        {"id": "A", "label": "Twice", "labelKey": "theme.x", "pattern": "solid", "base": "#FFFFFF", "detail": "#000000", "rim": "#FF0000", "price": 5, "oldPrice": 0},
        {"id": "Wins", "label": "Clash", "labelKey": "theme.x", "pattern": "solid", "base": "#FFFFFF", "detail": "#000000", "rim": "#FF0000", "price": 5, "oldPrice": 0},
        {"id": "B", "label": "B", "labelKey": "theme.x", "pattern": "zigzag", "base": "#FFFFFF", "detail": "#000000", "rim": "#FF0000", "price": 5, "oldPrice": 0},
        {"id": "C", "label": "C", "labelKey": "theme.x", "pattern": "ring", "base": "white", "detail": "#000000", "rim": "#FF0000", "price": 5, "oldPrice": 0},
        {"id": "D", "label": "D", "labelKey": "theme.x", "pattern": "ring", "base": "#FFFFFF", "detail": "#000000", "rim": "#FF0000", "price": -5, "oldPrice": 0},
        {"id": "E", "label": "E", "labelKey": "theme.x", "pattern": "dots", "base": "#FFFFFF", "detail": "#000000", "rim": "#FF0000", "price": 50, "oldPrice": 90},
        "nonsense"]})");
    // The second daily entry has a valid type that belongs to the other list, so the type alone
    // gets it refused. The other two fail on a target of 0 and on a progress name that the
    // registry does not hold.
    Write(config.Path() / "missions.json", R"({"daily": [
        {"type": "daily_quest_complete", "title": "Win", "target": 3, "reward": 10, "progress": "Wins"},
        {"type": "use_item", "title": "Main type in the daily list", "target": 3, "reward": 10, "progress": "Levels"},
        {"type": "enter_the_state", "title": "No target", "target": 0, "reward": 10, "progress": "Levels"},
        {"type": "enter_the_state", "title": "Unknown value", "target": 2, "reward": 10, "progress": "Nothing"}],
        "main": [{"type": "play_turn_mode", "title": "Levels", "target": 10, "reward": 100, "progress": "Levels"}]})");
    ProgressionAssets progression(config.Path(), registry, errors);
    std::vector<std::string> ids;
    for (const auto* theme : progression.Themes().GetListBallThemes()) ids.push_back(theme->Id());
    // Comparing whole vectors also checks that the survivors keep the order of the file.
    EXPECT_EQ(ids, (std::vector<std::string>{"A", "E"}));
    EXPECT_EQ(progression.Themes().defaultTheme->Id(), "A");
    ASSERT_EQ(progression.DailyMissions().size(), 1u);
    ASSERT_EQ(progression.MainMissions().size(), 1u);
    // Six themes: repeated id, id taken by a saved value, unknown pattern, colour not in hex,
    // negative price, entry that is no object. Three missions: wrong list, target 0, unknown
    // progress value.
    EXPECT_EQ(errors.size(), 6u + 3u);
    // Counting reaches every mission of the kind, once per count value.
    progression.Count(MissionType::play_turn_mode, 2);
    EXPECT_EQ(progression.CountOf(MissionType::play_turn_mode)->Value(), 2);
    // No mission that was kept has this type, so there is no value to return; the count that
    // follows must simply do nothing, and passes by not crashing.
    EXPECT_EQ(progression.CountOf(MissionType::continue_game), nullptr);
    progression.Count(MissionType::continue_game);
}

// Covers both cases at once: themes.json exists but does not parse, while missions.json is never
// written.
TEST_F(Configs, MissingOrDamagedFilesLeaveEmptyListsAndSayWhy) {
    Write(config.Path() / "themes.json", "{ not json");
    ProgressionAssets progression(config.Path(), registry, errors);
    EXPECT_TRUE(progression.Themes().GetListBallThemes().empty());
    EXPECT_EQ(progression.Themes().CurrentBallTheme(), nullptr);
    EXPECT_TRUE(progression.DailyMissions().empty());
    // Guards the two index accesses below. Each file costs one error, themes first, then missions.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("themes.json"), std::string::npos);
    EXPECT_NE(errors[1].find("missions.json"), std::string::npos);
}

}  // namespace

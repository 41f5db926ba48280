// What a played game leaves behind for missions and analytics: the headless game goes through the
// game's start-up, so a won level is recorded in its data folder and counts for the missions.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/device/AnalyticsService.h"
#include "platform/io/BackgroundWriter.h"
#include "progression/PrefsMission.h"
#include "scenes/HeadlessGame.h"
#include "support/TestWorld.h"

using namespace BrickVolley;
using Packs::Mission::MissionType;
using Tolvaris::GameComponents::MapGenerator::GameMode;
using Tolvaris::GameComponents::MapStore::MapData;

namespace {

constexpr int kSquare = 1;

// Runs headless games on a temporary data folder and reads back what they recorded. The members
// are declared so that the game is destroyed before the assets and the folder it was given.
struct GameRecords : ::testing::Test {
    void SetUp() override {
        Platform::Log::SetEnabled(false);
        assets.Progression().Analytics().debugBuild = false;  // the release path
    }
    void TearDown() override {
        // The game ends first, while the release setting and the silenced log still apply.
        game.reset();
        assets.Progression().Analytics().debugBuild = Packs::Analytics::AnalyticController::kDebugBuild;
        Platform::Log::SetEnabled(true);
    }
    // Level 1 on a one-block board that one shot wins, ready to shoot.
    void StartOneBlockLevel() {
        HeadlessGame::Options options;
        options.dataFolder = data.Path();
        game = std::make_unique<HeadlessGame>(assets, options);
        std::string error;
        // A fatal assertion leaves just this helper, not the test that called it, and needs a
        // function that returns void.
        ASSERT_TRUE(game->Start(error)) << error;
        MapData map;
        // One square with a health of 1, so the first hit clears the board.
        map.blockData = {{4, 0, kSquare, 1}};
        game->Scene().gameView->StartGame(&map, 0);
        game->Step();
    }
    // Level levelIndex + 1 on a one-block board, won with one shot.
    void WinLevel(int levelIndex) {
        // Start opens the level with its own map, then StartGame replaces it with the one-block
        // board under the same index. The level therefore counts as started twice.
        HeadlessGame::Options options;
        options.mode = GameMode::Normal;
        options.levelIndex = levelIndex;
        options.dataFolder = data.Path();
        game = std::make_unique<HeadlessGame>(assets, options);
        std::string error;
        ASSERT_TRUE(game->Start(error)) << error;
        MapData map;
        map.blockData = {{4, 0, kSquare, 1}};
        game->Scene().gameView->StartGame(&map, levelIndex);
        game->Step();
        game->PlayTurn(0.5f);
        ASSERT_EQ(game->Outcome(), GameOutcome::Won);
        // Comes after the win, since the result is logged from the state the game is in at this
        // moment.
        game->LogResult();
    }
    std::vector<std::string> RecordedEvents() {
        // Events may still be waiting to be written, so they are flushed before the file is read.
        // If there is no file, the list comes back empty.
        Platform::AnalyticsService::Flush();
        std::vector<std::string> events;
        std::ifstream in(data.Path() / Platform::AnalyticsService::kFileName);
        // The file holds one JSON object on a line. A line without an event name still adds an
        // empty text, so the order and number of entries match the file.
        for (std::string line; std::getline(in, line);) events.push_back(nlohmann::json::parse(line).value("event", ""));
        return events;
    }

    TestSupport::TempFolder data;
    GameAssets assets{GameAssets::DefaultFolder()};
    std::unique_ptr<HeadlessGame> game;
};

// Index 6 is level 7, but the event carries the index: complete_level_6. The app-open event must
// come before it.
TEST_F(GameRecords, AWonLevelIsRecordedAfterTheAppOpen) {
    WinLevel(6);
    const std::vector<std::string> events = RecordedEvents();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), Platform::AnalyticsService::kAppOpenEvent);
    EXPECT_EQ(events.back(), "complete_level_6");
}

// Wins, goes back to the snapshot and only then logs. The game is running again by that time, so
// no win may be reported.
TEST_F(GameRecords, ATurnTakenBackIsNotRecorded) {
    StartOneBlockLevel();
    const HeadlessGame::Snapshot before = game->TakeSnapshot();
    game->PlayTurn(0.5f);
    ASSERT_EQ(game->Outcome(), GameOutcome::Won);
    game->Restore(before);
    game->LogResult();
    const std::vector<std::string> events = RecordedEvents();
    EXPECT_EQ(std::count(events.begin(), events.end(), "complete_level_0"), 0);
}

// Every file of the data folder with its bytes, once the writers are done.
std::map<std::string, std::string> FolderContent(const std::filesystem::path& folder) {
    // Both writers must be idle, or two readings of an unchanged game could differ.
    Platform::BackgroundWriter::Flush();
    Platform::AnalyticsService::Flush();
    std::map<std::string, std::string> content;
    // The order of a directory listing is not fixed. The map sorts by file name, so two readings
    // can be compared directly.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        content[entry.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return content;
}

// Plays the same winning shot twice, first in a trial that is taken back, then for real. Comparing
// counters and file bytes at every stage shows both a trace left by the trial and a win counted
// twice.
TEST_F(GameRecords, ATrialWinTouchesNoFileAndItsTakeBackEveryCounter) {
    StartOneBlockLevel();
    // Without this, saves still due from the start of the game would reach the disk at the pause
    // inside the trial and look like the trial's own.
    Platform::Application::OnPause().Invoke(true);  // everything on the disk as it stands
    const ProgressionAssets& progression = assets.Progression();
    const std::vector<MissionType> kinds = {MissionType::enter_the_state, MissionType::play_turn_mode,
                                            MissionType::get_turn_mode_star};
    // The checks at the end use positions in this list: 0 starts, 1 wins, 2 stars, 3 the daily
    // quest, 4 the score in progress, 5 the highest level index passed. A new counter belongs at
    // the end.
    auto counts = [&] {
        std::vector<int> values;
        for (MissionType kind : kinds) values.push_back(progression.CountOf(kind)->Value());
        values.push_back(Packs::Mission::PrefsMission::processDailyMission(MissionType::daily_quest_complete));
        values.push_back(assets.Game().scoreInProgress->Value());
        values.push_back(assets.Game().levelResults->BiggestLevelIndexPassed());
        return values;
    };
    const std::vector<int> before = counts();
    const std::map<std::string, std::string> files = FolderContent(data.Path());
    {
        HeadlessGame::Trial trial(*game);
        game->PlayTurn(0.5f);
        ASSERT_EQ(game->Outcome(), GameOutcome::Won);
        // Proves that the trial did change the counters, so their return to the old values below
        // means something.
        EXPECT_NE(counts(), before) << "the trial's win counts while it lasts";
        // A pause is when the game saves, so it is forced here while the trial's win is still in
        // the counters.
        Platform::Application::OnPause().Invoke(true);
        EXPECT_EQ(FolderContent(data.Path()), files) << "a trial saves and records nothing";
        trial.TakeBack();
        EXPECT_EQ(game->Outcome(), GameOutcome::Running);
        EXPECT_EQ(counts(), before);
    }
    // Read again after the trial object is gone, in case ending it writes something.
    EXPECT_EQ(FolderContent(data.Path()), files);

    // The real shot counts once, everywhere.
    game->PlayTurn(0.5f);
    ASSERT_EQ(game->Outcome(), GameOutcome::Won);
    game->LogResult();
    const std::vector<int> after = counts();
    // No new start is counted, because the shot is played on the board that was already open.
    EXPECT_EQ(after[0], before[0]);
    EXPECT_EQ(after[1], before[1] + 1);
    EXPECT_EQ(after[2], before[2] + assets.Game().star->Value());
    EXPECT_EQ(after[3], before[3] + 1);
    // A score left over from the trial would show here as a larger sum.
    EXPECT_EQ(after[4], before[4] + assets.Game().score->Value());
    EXPECT_EQ(after[5], 0) << "level 1 passed";
    const std::vector<std::string> events = RecordedEvents();
    EXPECT_EQ(std::count(events.begin(), events.end(), "complete_level_0"), 1);
}

// Switches recording off in one game, then wins a level in a second game on the same data folder,
// which must find the saved setting.
TEST_F(GameRecords, WithRecordingSwitchedOffNothingIsWritten) {
    auto* recording = assets.Registry().Find<Packs::DataManager::SavedDataBoolObject>("AnalyticsOn");
    ASSERT_NE(recording, nullptr);
    HeadlessGame::Options options;
    options.dataFolder = data.Path();
    {
        // The switch lives in the settings storage of the data folder.
        HeadlessGame setup(assets, options);
        recording->SetValue(false);
    }
    WinLevel(0);
    Platform::AnalyticsService::Flush();
    // The file must not exist at all, so even the app-open event was held back.
    EXPECT_FALSE(std::filesystem::exists(data.Path() / Platform::AnalyticsService::kFileName));
}

// The data folder is new, so the counters begin at zero and can be compared with plain numbers.
TEST_F(GameRecords, StartsWinsAndStarsCountForTheMissions) {
    WinLevel(0);
    const ProgressionAssets& progression = assets.Progression();
    ASSERT_NE(progression.CountOf(MissionType::enter_the_state), nullptr);
    // Two starts: the level's own at Start, and the one-block board.
    EXPECT_EQ(progression.CountOf(MissionType::enter_the_state)->Value(), 2);
    EXPECT_EQ(progression.CountOf(MissionType::play_turn_mode)->Value(), 1);
    EXPECT_EQ(progression.CountOf(MissionType::get_turn_mode_star)->Value(), assets.Game().star->Value());
    // Keeps the comparison above from passing with zero stars on both sides.
    EXPECT_GE(assets.Game().star->Value(), 1);
    // A normal level must leave the classic mode's counter alone.
    EXPECT_EQ(progression.CountOf(MissionType::enter_classic_mode)->Value(), 0);
}

}  // namespace

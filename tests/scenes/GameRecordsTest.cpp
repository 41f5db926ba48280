// What a played game leaves behind for missions and analytics: the headless game goes through the
// game's start-up, so a won level is recorded in its data folder and counts for the missions.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/device/AnalyticsService.h"
#include "scenes/HeadlessGame.h"
#include "support/TestWorld.h"

using namespace BrickVolley;
using Packs::Mission::MissionType;
using Tolvaris::GameComponents::MapGenerator::GameMode;
using Tolvaris::GameComponents::MapStore::MapData;

namespace {

constexpr int kSquare = 1;

// gtest builds a new fixture for each test, so a test starts with its own folder and newly loaded
// assets. The game is declared last because it is given the other two and has to be destroyed
// before them.
struct GameRecords : ::testing::Test {
    void SetUp() override {
        Platform::Log::SetEnabled(false);
        assets.Progression().Analytics().debugBuild = false;  // the release path
    }
    void TearDown() override {
        // The game goes first, while logging is still off.
        game.reset();
        assets.Progression().Analytics().debugBuild = Packs::Analytics::AnalyticController::kDebugBuild;
        Platform::Log::SetEnabled(true);
    }
    // Level levelIndex + 1 on a one-block board, won with one shot.
    void WinLevel(int levelIndex) {
        HeadlessGame::Options options;
        options.mode = GameMode::Normal;
        options.levelIndex = levelIndex;
        options.dataFolder = data.Path();
        game = std::make_unique<HeadlessGame>(assets, options);
        std::string error;
        // A failed ASSERT leaves only WinLevel, not the test that called it, so the checks after
        // the call still run.
        ASSERT_TRUE(game->Start(error)) << error;
        MapData map;
        // Column 4, row 0, health 1: a single hit clears the board.
        map.blockData = {{4, 0, kSquare, 1}};
        game->Scene().gameView->StartGame(&map, levelIndex);
        game->Step();
        game->PlayTurn(0.5f);
        ASSERT_EQ(game->Outcome(), GameOutcome::Won);
        // The win alone records nothing; this call does, and ATurnTakenBackIsNotRecorded uses the
        // gap between them to undo the win.
        game->LogResult();
    }
    // The flush comes first because events may still be waiting to be written. The file holds one
    // JSON object per line; a line without an event gives an empty text, and a missing file gives
    // an empty list.
    std::vector<std::string> RecordedEvents() {
        Platform::AnalyticsService::Flush();
        std::vector<std::string> events;
        std::ifstream in(data.Path() / Platform::AnalyticsService::kFileName);
        for (std::string line; std::getline(in, line);) events.push_back(nlohmann::json::parse(line).value("event", ""));
        return events;
    }

    TestSupport::TempFolder data;
    GameAssets assets{GameAssets::DefaultFolder()};
    std::unique_ptr<HeadlessGame> game;
};

TEST_F(GameRecords, AWonLevelIsRecordedAfterTheAppOpen) {
    WinLevel(6);
    const std::vector<std::string> events = RecordedEvents();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), Platform::AnalyticsService::kAppOpenEvent);
    // The event carries the index counted from zero, so the seventh level is recorded as 6.
    EXPECT_EQ(events.back(), "complete_level_6");
}

TEST_F(GameRecords, ATurnTakenBackIsNotRecorded) {
    HeadlessGame::Options options;
    options.dataFolder = data.Path();
    game = std::make_unique<HeadlessGame>(assets, options);
    std::string error;
    ASSERT_TRUE(game->Start(error)) << error;
    MapData map;
    map.blockData = {{4, 0, kSquare, 1}};
    game->Scene().gameView->StartGame(&map, 0);
    game->Step();
    const HeadlessGame::Snapshot before = game->TakeSnapshot();
    game->PlayTurn(0.5f);
    ASSERT_EQ(game->Outcome(), GameOutcome::Won);
    game->Restore(before);
    // By now the game is back before the shot, so there is no win left to record.
    game->LogResult();
    const std::vector<std::string> events = RecordedEvents();
    EXPECT_EQ(std::count(events.begin(), events.end(), "complete_level_0"), 0);
}

TEST_F(GameRecords, WithRecordingSwitchedOffNothingIsWritten) {
    auto* recording = assets.Registry().Find<Packs::DataManager::SavedDataBoolObject>("AnalyticsOn");
    ASSERT_NE(recording, nullptr);
    HeadlessGame::Options options;
    options.dataFolder = data.Path();
    {
        // The switch lives in the settings storage of the data folder.
        HeadlessGame setup(assets, options);
        // Set while the setup game is open. That game is gone before WinLevel makes its own on the
        // same folder, so the switch has to last from one game to the next.
        recording->SetValue(false);
    }
    WinLevel(0);
    // Without the flush, an event still waiting in memory would not show as a file.
    Platform::AnalyticsService::Flush();
    EXPECT_FALSE(std::filesystem::exists(data.Path() / Platform::AnalyticsService::kFileName));
}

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
    EXPECT_EQ(progression.CountOf(MissionType::enter_classic_mode)->Value(), 0);
}

}  // namespace

// Data files written by an earlier build, which kept the diamonds balance as a 64-bit float, load
// with the game's own assets: the balance is kept, every reader sees it as an integer, and the next
// save stores it as one.
#include <gtest/gtest.h>

#include <filesystem>
#include <variant>

#include "data/AbstractDataStorage.h"
#include "data/MoneyStoreObject.h"
#include "platform/core/Log.h"
#include "play/GameStageData.h"
#include "scenes/GameAssets.h"
#include "support/TestWorld.h"

using namespace BrickVolley;
using Packs::DataManager::AbstractDataStorage;
using Packs::DataManager::DataValue;
using Packs::DataManager::MoneyStoreObject;
using Packs::DataManager::SavedDataIntObject;

namespace {

struct OldDataFile : ::testing::Test {
    void UseOldFile(const std::string& name) {
        std::filesystem::copy_file(TestSupport::TestDataPath("saves/" + name), world.DataFolder() / "brickvolley.dat",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    static const DataValue& Stored(GameAssets& assets, const std::string& key) {
        auto* storage = assets.Registry().Find<AbstractDataStorage>("MainStorage");
        return storage->Dict()->Entries().at(key);
    }
    TestSupport::TestWorld world;
};

TEST_F(OldDataFile, FloatDiamondsLoadWithTheirValueAndAreSavedAsAnInteger) {
    for (const auto& [file, balance] : {std::pair{"float_diamonds_1234.dat", 1234}, std::pair{"float_diamonds_300.dat", 300}}) {
        SCOPED_TRACE(file);
        UseOldFile(file);
        {
            GameAssets assets(GameAssets::DefaultFolder());
            ASSERT_TRUE(std::holds_alternative<double>(Stored(assets, "diamonds")));
            // The paid actions and rewards read the balance as a plain saved integer.
            SavedDataIntObject* diamonds = assets.Registry().Find<SavedDataIntObject>("Diamonds");
            ASSERT_NE(diamonds, nullptr);
            Platform::LogCapture capture;
            EXPECT_EQ(diamonds->Value(), balance);
            EXPECT_FALSE(capture.Contains(Platform::LogLevel::Error, "Type mismatch"));
            EXPECT_TRUE(std::holds_alternative<int32_t>(Stored(assets, "diamonds")));
            assets.Registry().Find<MoneyStoreObject>("Diamonds")->AddMoney(-34);
            // The rest of the file is the earlier build's too: its running game of level 1.
            auto saved = assets.Game().savedGameStage->Value();
            ASSERT_NE(saved, nullptr);
            EXPECT_EQ(saved->levelIndex, 0);
            assets.Registry().Find<AbstractDataStorage>("MainStorage")->SaveData(true);
        }
        GameAssets reopened(GameAssets::DefaultFolder());
        const DataValue& stored = Stored(reopened, "diamonds");
        ASSERT_TRUE(std::holds_alternative<int32_t>(stored));
        EXPECT_EQ(std::get<int32_t>(stored), balance - 34);
        Platform::LogCapture capture;
        EXPECT_EQ(reopened.Registry().Find<MoneyStoreObject>("Diamonds")->Money(), balance - 34);
        EXPECT_FALSE(capture.Contains("older data file"));
    }
}

}  // namespace

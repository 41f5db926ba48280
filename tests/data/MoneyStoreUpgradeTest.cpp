// The diamonds balance is one integer: a balance stored as a float by earlier builds is read as the
// nearest integer and stored back as one (the real files of those builds: tests/scenes).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <variant>

#include "data/JsonDataStorage.h"
#include "data/MoneyStoreObject.h"
#include "platform/core/Log.h"
#include "support/TestWorld.h"

using namespace Packs::DataManager;

namespace {

// The two ends of the balance's range, where larger and smaller stored values, infinities
// included, are held.
constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kIntMin = std::numeric_limits<int32_t>::min();

struct OldFileFixture : ::testing::Test {
    void Wire(MoneyStoreObject& money, IDataStorage& storage) {
        money.SetName("Diamonds");
        money.dataKey = "diamonds";
        money.defaultValue = 0;
        // IDataStorage is not itself a Platform::Object, so the cast crosses to the other base of
        // the concrete storage. It gives null for a storage without that base.
        money.sourceData.objTarget = dynamic_cast<Platform::Object*>(&storage);
    }
    TestSupport::TestWorld world;
};

TEST_F(OldFileFixture, AFloatBalanceInTheJsonFileIsKeptToo) {
    BaseDataStorage::JsonDataStorage storage;
    storage.fileName = "settings.json";
    // Puts a float straight into the dictionary. Reading the balance must return 41 and also
    // replace the entry with an int32_t, which the variant check confirms.
    storage.SetData("diamonds", DataValue(41.0f));
    MoneyStoreObject money;
    Wire(money, storage);
    EXPECT_EQ(money.Money(), 41);
    EXPECT_TRUE(std::holds_alternative<int32_t>(storage.Dict()->Entries().at("diamonds")));
}

TEST(MoneyStoreObject, FloatBalancesBecomeTheNearestIntegerInsideTheRange) {
    // 299.99999999 must give 300, where cutting off the fraction would give 299. 3e12 stops at the
    // maximum, and NaN, which has no nearest integer, becomes 0.
    const std::pair<double, int32_t> cases[] = {
        {300.0, 300},     {1234.0, 1234}, {299.99999999, 300}, {12.4, 12},        {-50.0, -50},
        {0.0, 0},         {-0.0, 0},      {3e12, kIntMax},     {-3e12, kIntMin},  {std::numeric_limits<double>::infinity(), kIntMax},
        {-std::numeric_limits<double>::infinity(), kIntMin},   {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const auto& [stored, expected] : cases) EXPECT_EQ(MoneyStoreObject::FromStoredDouble(stored), expected) << stored;
}

TEST_F(OldFileFixture, AnIntegerBalanceIsReadAsItIs) {
    BaseDataStorage::JsonDataStorage storage;
    storage.fileName = "settings.json";
    storage.SetData("diamonds", DataValue(int32_t{77}));
    // Saving first clears the changed mark, so finding it still clear after Money shows that
    // reading an integer writes nothing back.
    storage.SaveData(true);
    MoneyStoreObject money;
    Wire(money, storage);
    Platform::LogCapture capture;
    EXPECT_EQ(money.Money(), 77);
    EXPECT_FALSE(storage.DataChanged());
    EXPECT_TRUE(capture.Lines().empty());
}

}  // namespace

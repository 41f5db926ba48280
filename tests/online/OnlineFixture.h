// A test world with the score client wired to saved values in a storage of its own.
#pragma once

#include <gtest/gtest.h>

#include "data/JsonDataStorage.h"
#include "data/SavedDataObjects.h"
#include "online/CloudScoreManager.h"
#include "support/TestScoreServer.h"
#include "support/TestWorld.h"

namespace OnlineTest {

// Gives online tests a score client whose posted score and player name are saved values in the
// fixture's own storage. The constructor does that wiring and sets a fixed game name and device
// id, but leaves the request addresses alone, so PointAt has to run before a request is started.
// Settle then steps the world until the engine has no running routines.
inline std::string Device(int n) {
    // Room for 32 hex digits and the terminating null: Device(1) is 31 zeros followed by a 1.
    char text[33];
    std::snprintf(text, sizeof text, "%032x", n);
    return text;
}

struct OnlineFixture : ::testing::Test {
    OnlineFixture() {
        storage.fileName = "save.json";
        posted.SetName("PostedScore");
        posted.sourceData.objTarget = &storage;
        name.SetName("PlayerName");
        name.sourceData.objTarget = &storage;
        client.postedScore = &posted;
        client.playerName = &name;
        client.GAME_NAME = "brickvolley";
        client.deviceIdOverride = Device(1);
    }
    void PointAt(const std::string& base) {
        client.urlPost = base + "/score";
        client.urlUpdateName = base + "/nickname";
        client.urlGetTop = base + "/top?game={0}&device={1}";
    }
    template <class Predicate>
    bool StepUntil(Predicate done, double seconds = 10) {
        return TestSupport::StepUntil(world, done, seconds);
    }
    // Steps until no request of the client's is in flight.
    bool Settle() {
        return StepUntil([&] { return world.Engine().Routines().RunningCount() == 0; });
    }

    // Declared first, so destroyed last: the client and its values go while the world still
    // stands.
    TestSupport::TestWorld world;
    Packs::DataManager::BaseDataStorage::JsonDataStorage storage;
    Packs::DataManager::SavedDataIntObject posted;
    Packs::DataManager::SavedDataStringObject name;
    Harnoth::GameComponents::CloudScoreManager::CloudScoreManager client;
};

}  // namespace OnlineTest

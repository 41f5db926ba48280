// The more-games list: fetched from the score server's folder, stored, its banners cached.
#include <gtest/gtest.h>
#include <httplib.h>

#include <fstream>

#include "data/JsonDataStorage.h"
#include "online/DownloadManager.h"
#include "online/StoreGameManager.h"
#include "platform/core/Log.h"
#include "platform/render/ImageCodec.h"
#include "support/TestScoreServer.h"
#include "support/TestWorld.h"

namespace {

using GameComponents::DownloadCategoryManager::DownloadManager;
using GameComponents::StoreGameManager::StoreGameManager;

// Serves a games list and its banners from a temporary folder and checks what the store keeps
// after good and bad fetches. The fixture ties the store to a storage and a download manager. A
// test sets fetchUrl, calls DownloadData and then Settle, since the fetch needs the world to be
// stepped. The downloaded counter, raised by OnDownloaded, tells a completed fetch from a failed
// one.
void WriteBanner(const std::filesystem::path& file) {
    Platform::PixelImage image(6, 2);
    image.Fill({1, 2, 3, 255});
    ASSERT_TRUE(Platform::ImageCodec::SavePng(image, file));
}

struct StoreFixture : ::testing::Test {
    StoreFixture() {
        storage.fileName = "save.json";
        store.dataStore.objTarget = &storage;
        store.downloadManager.objTarget = &downloads;
        // Runs again for each test, as gtest builds a new fixture each time, so repeated
        // registration has to be harmless.
        StoreGameManager::RegisterSavedTypes();
        store.OnDownloaded.Subscribe([this] { ++downloaded; });
    }
    // The stream is a temporary, so the file is closed and complete when the statement ends;
    // opening it also drops the previous list.
    void ListGames(const std::string& json) { std::ofstream(games.Path() / "games.json") << json; }
    bool Settle() {
        return TestSupport::StepUntil(world, [&] { return world.Engine().Routines().RunningCount() == 0; });
    }

    TestSupport::TestWorld world;
    TestSupport::TempFolder games;
    Packs::DataManager::BaseDataStorage::JsonDataStorage storage;
    DownloadManager downloads;
    StoreGameManager store;
    int downloaded = 0;
};

TEST_F(StoreFixture, AFetchReplacesTheStoredListAndCachesEveryBanner) {
    WriteBanner(games.Path() / "a.png");
    WriteBanner(games.Path() / "b.png");
    // The second entry lacks IOS and the third lacks IMAGE too: missing keys become empty strings
    // and the entry still counts, giving three.
    ListGames(R"({"GAMES":[{"IMAGE":"a.png","ANDROID":"la","IOS":"ia"},{"IMAGE":"b.png","ANDROID":"lb"},{"ANDROID":"lc"}]})");
    BrickVolley::Server::ServerConfig config;
    config.moreGamesFolder = games.Path();
    TestSupport::TestScoreServer server(config);
    store.fetchUrl = server.Url("/more-games?game=brickvolley");

    store.DownloadData();
    ASSERT_TRUE(Settle());
    ASSERT_EQ(downloaded, 1);
    auto& stored = store.SavedStoreGameData();
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[0].urlImage, server.Url("/images/a.png"));
    EXPECT_EQ(stored[0].UrlLink(), "la");
    EXPECT_EQ(stored[0].urlIos, "ia");
    EXPECT_EQ(stored[1].urlIos, "");
    EXPECT_EQ(stored[2].urlImage, "");
    // Settle waits for routines, not for the disk, so pending writes are flushed before the files
    // are looked for.
    downloads.FlushWrites();
    // Stops at 2 because the third game has no banner address to look up.
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(std::filesystem::exists(DownloadManager::CachePath(DownloadManager::UrlToFileName(stored[i].urlImage))));
    }

    // Shorter and in the opposite order, so a merge or an append would show: the size must fall
    // from 3 to 2 and "lb" must come first.
    ListGames(R"({"GAMES":[{"IMAGE":"b.png","ANDROID":"lb"},{"IMAGE":"a.png","ANDROID":"la"}]})");
    store.DownloadData();
    ASSERT_TRUE(Settle());
    ASSERT_EQ(store.SavedStoreGameData().size(), 2u);
    EXPECT_EQ(store.SavedStoreGameData()[0].UrlLink(), "lb");
    EXPECT_EQ(downloaded, 2);
}

TEST_F(StoreFixture, AFailedOrGarbledFetchKeepsTheStoredList) {
    store.SavedStoreGameData().resize(1);
    store.SavedStoreGameData()[0].urlAndroid = "kept";
    Platform::LogCapture log;
    store.fetchUrl = "http://127.0.0.1:" + std::to_string(TestSupport::FreePort()) + "/more-games";
    store.DownloadData();
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(log.Contains("Cannot Fetch Store Game Data From Cloud!"));

    std::string error;
    EXPECT_FALSE(StoreGameManager::ParseGames("{not json", error));
    // An object without GAMES parses to an empty list, whereas broken text gives no result at all.
    EXPECT_EQ(StoreGameManager::ParseGames("{}", error)->size(), 0u);
    EXPECT_EQ(store.SavedStoreGameData().size(), 1u);
    EXPECT_EQ(store.SavedStoreGameData()[0].urlAndroid, "kept");
    EXPECT_EQ(downloaded, 0);
}

}  // namespace

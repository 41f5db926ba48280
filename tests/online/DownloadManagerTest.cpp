// The download manager: one download per address in flight, the caches, the MD5-named PNG files.
#include <gtest/gtest.h>
#include <httplib.h>

#include <optional>
#include <thread>

#include "online/DownloadManager.h"
#include "online/DownloadManagerHelper.h"
#include "platform/core/Log.h"
#include "platform/io/Files.h"
#include "platform/render/ImageCodec.h"
#include "support/TestScoreServer.h"
#include "support/TestWorld.h"

namespace {

using GameComponents::DownloadCategoryManager::DownloadManager;
using GameComponents::DownloadCategoryManager::Texture;

// Builds the image in memory, so no test needs a picture file. Tests tell images apart by their
// size: the server sends 3 by 2, the copy planted on disk is 1 by 1.
std::string Png(int width, int height, Platform::Color32 color) {
    Platform::PixelImage image(width, height);
    image.Fill(color);
    return *Platform::ImageCodec::EncodePng(image);
}

// Serves /ok.png (after a short delay, so that callers overlap) and fails /broken.png; counts hits.
class ImageServer {
public:
    // Both routes are in place before the listening thread starts. The constructor returns only
    // once the server runs, so a test can send its first request straight away.
    ImageServer() {
        _http.Get("/ok.png", [this](const httplib::Request&, httplib::Response& res) {
            ++hits;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            res.set_content(Png(3, 2, {255, 0, 0, 255}), "image/png");
        });
        _http.Get("/broken.png", [this](const httplib::Request&, httplib::Response& res) {
            ++hits;
            res.status = 500;
        });
        // Bound here and not on the thread, so that _port is known before anyone calls Url.
        _port = _http.bind_to_any_port("127.0.0.1");
        // listen_after_bind blocks until the server is stopped, so it needs a thread of its own.
        _thread = std::thread([this] { _http.listen_after_bind(); });
        while (!_http.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The order matters: stop makes listen_after_bind return, and without that the join would wait
    // forever. The join is needed too, since destroying a thread that can still be joined ends the
    // program.
    ~ImageServer() {
        _http.stop();
        _thread.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(_port) + path; }
    // Raised on the server's threads and read by the test, hence atomic. Both routes share the one
    // count.
    std::atomic<int> hits{0};

private:
    httplib::Server _http;
    int _port = 0;
    std::thread _thread;
};

// Members are destroyed in reverse order: the server stops first, then the manager goes, and the
// world outlives both.
struct DownloadFixture : ::testing::Test {
    // Runs the fixture's own world until the predicate holds. Callers assert the result because
    // the lines that follow read what the callbacks have filled in.
    template <class Predicate>
    bool StepUntil(Predicate done) {
        return TestSupport::StepUntil(world, done);
    }
    TestSupport::TestWorld world;
    DownloadManager manager;
    ImageServer server;
};

// Both calls are made before the world is stepped and the server holds its answer for 100 ms, so
// the second call meets a download still under way.
TEST_F(DownloadFixture, TwoCallersOfOneAddressShareOneDownload) {
    std::vector<std::pair<int, Texture>> delivered;
    manager.GetTexture(server.Url("/ok.png"), [&](const Texture& t) { delivered.emplace_back(1, t); }, nullptr);
    manager.GetTexture(server.Url("/ok.png"), [&](const Texture& t) { delivered.emplace_back(2, t); }, nullptr);
    ASSERT_TRUE(StepUntil([&] { return delivered.size() == 2; }));
    EXPECT_EQ(server.hits, 1);
    // Callers are answered in the order in which they asked.
    EXPECT_EQ(delivered[0].first, 1);
    EXPECT_EQ(delivered[1].first, 2);
    ASSERT_TRUE(delivered[0].second);
    // Compares pointers, not pixels: both callers hold the very same image.
    EXPECT_EQ(delivered[0].second, delivered[1].second);
    EXPECT_EQ(delivered[0].second->Width(), 3);

    // Later in the run it answers at once, without network or disk.
    Texture again;
    manager.GetTexture(server.Url("/ok.png"), [&](const Texture& t) { again = t; }, nullptr);
    // The world isn't stepped in between, so the callback has to run inside GetTexture; otherwise
    // again would still be null.
    EXPECT_EQ(again, delivered[0].second);
    EXPECT_EQ(server.hits, 1);
}

// Two callers share one failing request, so hits is 1 after both have failed. The failure isn't
// remembered: the third call reaches the server again and makes it 2.
TEST_F(DownloadFixture, AFailedDownloadFailsEveryCallerAndIsTriedAgain) {
    Platform::LogCapture log;
    std::vector<int> failed;
    manager.GetTexture(server.Url("/broken.png"), nullptr, [&] { failed.push_back(1); });
    manager.GetTexture(server.Url("/broken.png"), nullptr, [&] { failed.push_back(2); });
    ASSERT_TRUE(StepUntil([&] { return failed.size() == 2; }));
    EXPECT_EQ(failed, (std::vector<int>{1, 2}));
    EXPECT_EQ(server.hits, 1);
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "Error With URL:" + server.Url("/broken.png") + " => HTTP/1.1 500"));
    manager.GetTexture(server.Url("/broken.png"), nullptr, [&] { failed.push_back(3); });
    ASSERT_TRUE(StepUntil([&] { return failed.size() == 3; }));
    EXPECT_EQ(server.hits, 2);
}

// Both failures log the same kind of line, so the level alone tells them apart. The two requests
// may fail in either order; the test just waits for the count of 2.
TEST_F(DownloadFixture, AServerOutOfReachIsAWarningAndOneThatAnswersWronglyAnError) {
    // The everyday case of a phone without the server.
    const std::string away = "http://127.0.0.1:" + std::to_string(TestSupport::FreePort()) + "/ok.png";
    Platform::LogCapture log;
    int failed = 0;
    manager.GetTexture(away, nullptr, [&] { ++failed; });
    manager.GetTexture(server.Url("/broken.png"), nullptr, [&] { ++failed; });
    ASSERT_TRUE(StepUntil([&] { return failed == 2; }));
    // Gives the level of the first line logged for this address, or nothing if there is none. An
    // empty optional equals no level, so a missing line fails the checks below.
    auto levelOf = [&](const std::string& url) {
        for (const Platform::LogLine& line : log.Lines()) {
            // rfind from position 0 can match only at the start of the text. The arrow belongs to
            // the prefix, so an address can't match a longer one that begins with it.
            if (line.text.rfind("Error With URL:" + url + " => ", 0) == 0) return std::optional(line.level);
        }
        return std::optional<Platform::LogLevel>();
    };
    EXPECT_EQ(levelOf(away), Platform::LogLevel::Warning);
    EXPECT_EQ(levelOf(server.Url("/broken.png")), Platform::LogLevel::Error);
}

TEST_F(DownloadFixture, AnEmptyAddressFailsAtOnce) {
    Platform::LogCapture log;
    bool failed = false;
    // Nothing is stepped before the check, so the failure callback has to run before GetTexture
    // returns.
    manager.GetTexture("", nullptr, [&] { failed = true; });
    EXPECT_TRUE(failed);
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "Cannot Get Texture From Null URL!"));
}

// Each manager here starts with no images in memory, so a new one over the same data folder stands
// for a restart of the game.
TEST_F(DownloadFixture, SavesToTheCacheAndServesFromItInALaterRun) {
    const std::string url = server.Url("/ok.png");
    bool done = false;
    manager.SaveTextureToLocal(url, false, [&] { done = true; }, nullptr);
    ASSERT_TRUE(StepUntil([&] { return done; }));
    // The folder is looked at only after FlushWrites: onDone alone isn't taken as proof that the
    // file is on disk.
    manager.FlushWrites();
    const auto file = world.DataFolder() / "TextureDownloaded" / (DownloadManager::UrlToFileName(url) + ".png");
    ASSERT_TRUE(std::filesystem::exists(file));
    const auto written = Platform::ImageCodec::Load(file);
    ASSERT_TRUE(written);
    EXPECT_EQ(written->Width(), 3);

    // A later run: a fresh manager finds the file and sends nothing.
    DownloadManager later;
    Texture fromDisk;
    later.GetTexture(url, [&](const Texture& t) { fromDisk = t; }, nullptr);
    // Read without stepping the world: an image found on disk is also delivered inside the call.
    ASSERT_TRUE(fromDisk);
    EXPECT_EQ(fromDisk->Height(), 2);
    EXPECT_EQ(server.hits, 1);

    // Without overwrite an existing file is left alone, and onDone still runs.
    ASSERT_TRUE(Platform::WriteFileAtomic(file, Png(1, 1, {0, 0, 255, 255})));
    DownloadManager third;
    // Reset, or the true left by the first save would satisfy the check below.
    done = false;
    third.SaveTextureToLocal(url, false, [&] { done = true; }, nullptr);
    EXPECT_TRUE(done);
    third.FlushWrites();
    // The width shows whose image is in the file: 1 is the planted one left alone, 3 would be the
    // server's written over it.
    EXPECT_EQ(Platform::ImageCodec::Load(file)->Width(), 1);
    // With overwrite the cached image is written again, whole.
    third.SaveTextureToLocal(url, true, nullptr, nullptr);
    third.FlushWrites();
    // Still 1 and not 3: overwriting saves the image that came from the disk and doesn't fetch the
    // address anew, as the unchanged hit count confirms.
    EXPECT_EQ(Platform::ImageCodec::Load(file)->Width(), 1);
    EXPECT_EQ(server.hits, 1);
}

// The image is fetched first, so that the twenty saves that follow have it at hand and their
// writes of one file name come close together.
TEST_F(DownloadFixture, ManyWritesOfOneAddressLeaveOneWholeFile) {
    const std::string url = server.Url("/ok.png");
    Texture image;
    manager.GetTexture(url, [&](const Texture& t) { image = t; }, nullptr);
    ASSERT_TRUE(StepUntil([&] { return image != nullptr; }));
    for (int i = 0; i < 20; ++i) manager.SaveTextureToLocal(url, true, nullptr, nullptr);
    manager.FlushWrites();
    const auto folder = world.DataFolder() / "TextureDownloaded";
    int files = 0;
    // Counts whatever lies in the folder, so a leftover of any name would raise the count above 1.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        ++files;
        EXPECT_EQ(entry.path().extension(), ".png") << entry.path();
    }
    EXPECT_EQ(files, 1);  // no temporary file left behind
    EXPECT_TRUE(Platform::ImageCodec::Load(folder / (DownloadManager::UrlToFileName(url) + ".png")));
}

TEST_F(DownloadFixture, ADamagedCacheFileIsDownloadedAgain) {
    const std::string url = server.Url("/ok.png");
    const auto file = DownloadManager::CachePath(DownloadManager::UrlToFileName(url));
    // Nothing has been saved in this world yet, so the cache folder has to be made before the bad
    // file can be planted.
    std::filesystem::create_directories(file.parent_path());
    ASSERT_TRUE(Platform::WriteFileAtomic(file, "not a png"));
    Texture image;
    manager.GetTexture(url, [&](const Texture& t) { image = t; }, nullptr);
    ASSERT_TRUE(StepUntil([&] { return image != nullptr; }));
    // The one hit proves that the unreadable file was passed over and the image came from the
    // server.
    EXPECT_EQ(server.hits, 1);
}

TEST(DownloadManager, FileNamesAreTheMd5OfTheAddress) {
    EXPECT_EQ(DownloadManager::UrlToFileName(""), "");
    EXPECT_EQ(DownloadManager::UrlToFileName("abc"), "900150983cd24fb0d6963f7d28e17f72");
    // The same address must give the same name each time, or a later run wouldn't find its file.
    EXPECT_EQ(DownloadManager::UrlToFileName("http://example.com/a.png"), DownloadManager::UrlToFileName("http://example.com/a.png"));
}

// The sprite is kept per image: asking again with the same pointer returns the same sprite, and a
// null texture gives a null sprite. No request is made, so the fixture isn't needed.
TEST(DownloadManager, OneImageGivesOneSprite) {
    DownloadManager manager;
    auto image = std::make_shared<const Platform::PixelImage>(4, 4);
    auto sprite = manager.GetSprite(image);
    ASSERT_TRUE(sprite);
    EXPECT_EQ(manager.GetSprite(image), sprite);
    EXPECT_EQ(sprite->Size().x, 4);
    EXPECT_FALSE(manager.GetSprite(Texture()));
}

TEST_F(DownloadFixture, GetTextDeliversTheBodyOrFails) {
    std::string text;
    bool failed = false;
    auto* host = Harnoth::GameComponents::DownloadManager::DownloadManagerHelper::Instance();
    // GetText hands back a routine that has to be started on a host, unlike GetTexture, which is
    // simply called.
    host->StartRoutine(manager.GetText(server.Url("/ok.png"), [&](const std::string& body) { text = body; }, nullptr));
    host->StartRoutine(manager.GetText(server.Url("/broken.png"), nullptr, [&] { failed = true; }));
    ASSERT_TRUE(StepUntil([&] { return !text.empty() && failed; }));
    // A PNG begins with the byte 0x89 followed by the letters PNG, so the text is checked from its
    // second byte.
    EXPECT_EQ(text.substr(1, 3), "PNG");
}

}  // namespace

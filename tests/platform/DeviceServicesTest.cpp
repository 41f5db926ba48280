// The desktop stand-ins of phone services: wall-clock dates, the reminder book, links, sharing.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/device/LinkOpener.h"
#include "platform/device/LocalDateTime.h"
#include "platform/device/LocalNotifications.h"
#include "platform/device/ShareSheet.h"
#include "platform/io/Files.h"
#include "platform/render/ImageCodec.h"
#include "support/TestWorld.h"

using namespace Platform;

namespace {

// Exercises dates, reminders, links and sharing without a phone, using effects that can be read
// back on a desktop. Reminders are checked through the file they leave in a temporary folder,
// links through a replaceable opener function, and sharing through the SDL clipboard and a picture
// in the world's data folder. LogCapture picks up the errors that refused or failed operations
// report.
TEST(LocalDateTime, ReadsWritesAndCountsDays) {
    const LocalDateTime t = LocalDateTime::FromParts(2024, 2, 29, 23, 59, 30);
    EXPECT_EQ(t.ToString(), "2024-02-29 23:59:30");
    EXPECT_EQ(LocalDateTime::Parse("2024-02-29 23:59:30"), t);
    EXPECT_EQ(t.Midnight().ToString(), "2024-02-29 00:00:00");
    EXPECT_EQ(t.TimeOfDay(), 23 * LocalDateTime::kHour + 59 * LocalDateTime::kMinute + 30 * LocalDateTime::kSecond);
    // One minute after 23:59:30 on a leap day carries through minute, hour, day and month at once.
    EXPECT_EQ(t.Plus(LocalDateTime::kMinute).ToString(), "2024-03-01 00:00:30");
    // This moment is 18 hours before 1970 begins, where a plain remainder of a count from 1970
    // would be negative; the answer must still be 6 hours.
    EXPECT_EQ(LocalDateTime::FromParts(1969, 12, 31, 6).TimeOfDay(), 6 * LocalDateTime::kHour) << "before 1970 too";
    // In turn: nothing, a day February lacks even in a leap year, an hour past 23 with no seconds,
    // text after a valid date, and no date at all.
    for (const char* bad : {"", "2024-02-30 10:00:00", "2024-01-01 24:00", "2024-01-01 10:00:00 extra", "tomorrow"})
        EXPECT_FALSE(LocalDateTime::Parse(bad).has_value()) << bad;
}

// Builds a daily reminder in which just the id and title vary, so tests can tell entries apart by
// those two.
ScheduledNotification Reminder(int id, const std::string& title) {
    ScheduledNotification n;
    n.id = id;
    n.channel = "daily";
    n.title = title;
    n.text = "text";
    n.smallIcon = n.largeIcon = "icon_0";
    n.fireTime = LocalDateTime::FromParts(2026, 12, 25, 8, 50);
    n.repeatMilliseconds = LocalDateTime::kDay;
    return n;
}

TEST(LocalNotifications, KeepsTheBookInTheDataFolderAndReplacesBySameId) {
    TestSupport::TempFolder folder;
    LocalNotifications service(folder.Path());
    service.RegisterChannel({"daily", "Reminders", "Daily reminders", 3});
    service.Send(Reminder(7, "first"));
    service.Send(Reminder(8, "second"));
    // Id 7 is already in the book: the old entry goes and the new one joins at the end, leaving
    // "second", "again".
    service.Send(Reminder(7, "again"));
    // A second service on the same folder does the reading, so the entries must have come from the
    // file and not from the first one's memory.
    const auto book = LocalNotifications(folder.Path()).Read();
    ASSERT_TRUE(book);
    ASSERT_EQ(book->notifications.size(), 2u);
    EXPECT_EQ(book->notifications[0].title, "second");
    EXPECT_EQ(book->notifications[1].title, "again");
    EXPECT_EQ(book->notifications[1].fireTime.ToString(), "2026-12-25 08:50:00");
    EXPECT_EQ(book->notifications[1].repeatMilliseconds, LocalDateTime::kDay);
    ASSERT_EQ(book->channels.size(), 1u);
    EXPECT_EQ(book->channels[0].importance, 3);
    service.Cancel(8);
    EXPECT_EQ(service.Read()->notifications.size(), 1u);
    service.CancelAll();
    EXPECT_TRUE(service.Read()->notifications.empty());
    EXPECT_EQ(service.Read()->channels.size(), 1u) << "cancelling keeps the channel";
}

TEST(LocalNotifications, ADamagedBookIsKeptAsideAndTheServiceGoesOn) {
    TestSupport::TempFolder folder;
    const std::filesystem::path file = folder.Path() / LocalNotifications::kFileName;
    // Three depths of damage: text that is not JSON, JSON whose id has the wrong type, and an
    // otherwise filled entry whose fireTime is not a date. One bad entry is enough to make Read
    // reject the book.
    for (const char* damaged : {"{not json", R"({"channels": [], "notifications": [{"id": "x"}]})",
                                R"({"channels": [], "notifications": [{"id": 1, "channel": "c", "title": "t", "text": "x",
                                   "smallIcon": "i", "largeIcon": "i", "fireTime": "soon", "repeatMinutes": null,
                                   "autoCancel": true}]})"}) {
        ASSERT_TRUE(WriteFileAtomic(file, damaged));
        LocalNotifications service(folder.Path());
        std::string error;
        EXPECT_FALSE(service.Read(&error).has_value());
        EXPECT_NE(error.find("reminders.json"), std::string::npos);
        LogCapture log;
        service.Send(Reminder(1, "fresh"));
        EXPECT_TRUE(std::any_of(log.Lines().begin(), log.Lines().end(), [](const LogLine& line) {
            return line.level == LogLevel::Error && line.text.starts_with("Reminders: ") &&
                   line.text.ends_with("kept as reminders.json.damaged");
        }));
        EXPECT_EQ(ReadFile(file.string() + ".damaged"), std::optional<std::string>(damaged));
        ASSERT_TRUE(service.Read());
        EXPECT_EQ(service.Read()->notifications.size(), 1u);
    }
}

TEST(LinkOpener, OpensOnlyWebLinks) {
    std::vector<std::string> opened;
    // Takes the place of the real opener, so the test launches nothing. Returning 0 reports
    // success; the -1 used further down reports failure.
    LinkOpener::SetOpener([&opened](const std::string& link) {
        opened.push_back(link);
        return 0;
    });
    struct Case {
        const char* link;
        bool opens;
    };
    // The scheme is matched without regard to case. A web scheme alone is not enough: an empty
    // host, a space or a line break also gets a link refused.
    const Case cases[] = {
        {"https://example.org/games?id=1", true}, {"http://example.org", true},  {"HTTPS://EXAMPLE.ORG", true},
        {"file:///etc/passwd", false},            {"javascript:alert(1)", false}, {"ftp://example.org", false},
        {"https://", false},                      {"https:///path", false},       {"https://exa mple.org", false},
        {"https://example.org/\n--flag", false},  {"", false},                   {"example.org", false},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case, so a refusal found in it belongs to this link.
        LogCapture log;
        EXPECT_EQ(LinkOpener::Open(c.link), c.opens) << c.link;
        EXPECT_EQ(log.Contains(LogLevel::Error, std::string("Link refused, only http and https links open: ") + c.link), !c.opens)
            << c.link;
    }
    // Accepted links reach the opener unchanged, capitals included, and refused ones do not reach
    // it.
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/games?id=1", "http://example.org", "HTTPS://EXAMPLE.ORG"}));
    LinkOpener::SetOpener([](const std::string&) { return -1; });
    LogCapture log;
    EXPECT_FALSE(LinkOpener::Open("https://example.org"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Link could not be opened: https://example.org"));
    // The opener is shared by the whole process, so the test's own function is taken out before
    // other tests run.
    LinkOpener::SetOpener({});
}

TEST(ShareSheet, CopiesTheTextAndWritesThePictureIntoTheDataFolder) {
    TestSupport::TestWorld world;
    ShareRequest request;
    request.subject = "Brick Volley";
    request.text = "https://example.org/game";
    PixelImage picture(4, 3);
    request.image = picture;
    request.fileName = "../../outside/Image.png";  // only the name counts
    ShareResult result = ShareResult::Undetermined;
    std::string app;
    request.onResult = [&](ShareResult r, const std::string& a) {
        result = r;
        app = a;
    };
    ShareSheet::Show(request);
    // Read straight after Show with no step between, so the callback must have run before Show
    // returned.
    ASSERT_EQ(result, ShareResult::Shared);
    EXPECT_EQ(app, ShareSheet::kAppName);
    // SDL hands over an allocated copy that the caller must release with SDL_free.
    char* clipboard = SDL_GetClipboardText();
    EXPECT_STREQ(clipboard, "https://example.org/game");
    SDL_free(clipboard);
    // Of "../../outside/Image.png" the last part alone is used, so the picture lands directly in
    // the data folder.
    const auto written = ImageCodec::Load(world.DataFolder() / "Image.png");
    ASSERT_TRUE(written);
    EXPECT_EQ(written->Width(), 4);
    EXPECT_EQ(written->Height(), 3);
    EXPECT_EQ(ShareResultName(ShareResult::NotShared), "NotShared");
}

}  // namespace

// The desktop stand-ins of phone services: wall-clock dates, the reminder book, links, sharing.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <climits>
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

// Runs the date, notification, link and sharing services through their public calls and checks
// what comes out: returned values, files in a temporary folder, captured log lines and the
// clipboard. The notification tests write the book with one LocalNotifications object, or by hand
// as text, and read it back, so the file in the folder is what links the steps. Reminder, BookWith
// and NamesStartingWith prepare input and find results for them. The clock and the link opener are
// shared settings, so a test that replaces one must undo that before it ends.
TEST(LocalDateTime, ReadsWritesAndCountsDays) {
    const LocalDateTime t = LocalDateTime::FromParts(2024, 2, 29, 23, 59, 30);
    EXPECT_EQ(t.ToString(), "2024-02-29 23:59:30");
    EXPECT_EQ(LocalDateTime::Parse("2024-02-29 23:59:30"), t);
    EXPECT_EQ(t.Midnight().ToString(), "2024-02-29 00:00:00");
    EXPECT_EQ(t.TimeOfDay(), 23 * LocalDateTime::kHour + 59 * LocalDateTime::kMinute + 30 * LocalDateTime::kSecond);
    // The added minute carries through every larger part up to the month: 23:59:30 on 29 February
    // becomes 00:00:30 on 1 March, which also needs 2024 to count as a leap year.
    EXPECT_EQ(t.Plus(LocalDateTime::kMinute).ToString(), "2024-03-01 00:00:30");
    // 06:00 on the last day of 1969 lies 18 hours before 1970. A plain remainder of a negative
    // count would give -18 hours, where the time of day has to be 6.
    EXPECT_EQ(LocalDateTime::FromParts(1969, 12, 31, 6).TimeOfDay(), 6 * LocalDateTime::kHour) << "before 1970 too";
    // Parse must refuse these rather than adjust them: 30 February does not exist, "24:00" lacks
    // the seconds, and text after a complete date counts as an error too.
    for (const char* bad : {"", "2024-02-30 10:00:00", "2024-01-01 24:00", "2024-01-01 10:00:00 extra", "tomorrow"})
        EXPECT_FALSE(LocalDateTime::Parse(bad).has_value()) << bad;
}

TEST(LocalDateTime, NowReadsTheClockSetInItsPlaceAndFormatsItsParts) {
    const LocalDateTime set = LocalDateTime::FromParts(2026, 12, 31, 23, 59, 58);
    {
        // The replaced clock lasts as long as this object. The inner block ends its life before
        // the last check, which needs the real clock again.
        const ScopedLocalClock clock([set] { return set; });
        EXPECT_EQ(LocalDateTime::Now(), set);
        EXPECT_EQ(LocalDateTime::Now().Format("%m/%d/%Y %H:%M:%S"), "12/31/2026 23:59:58");
        EXPECT_EQ(LocalDateTime::Now().Format("%Y-%m-%dT%H:%M:%S"), "2026-12-31T23:59:58");
        // The extra parentheses keep the commas inside the braces from being read as separators of
        // macro arguments.
        EXPECT_EQ((std::vector<int>{set.Year(), set.Month(), set.Day()}), (std::vector<int>{2026, 12, 31}));
    }
    EXPECT_NE(LocalDateTime::Now(), set) << "the device's clock is back";
}

// Builds a reminder that repeats daily, where only id and title differ between calls. Tests can
// thus tell by the title which of two reminders with the same id survived.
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
    service.Send(Reminder(7, "again"));
    // A second object on the same folder does the reading, so the entries must come from the file
    // and not from the first object's memory.
    const auto book = LocalNotifications(folder.Path()).Read();
    ASSERT_TRUE(book);
    ASSERT_EQ(book->notifications.size(), 2u);
    // Sending an id again removes the old entry and puts the new one at the end: 7, 8, 7 leaves 8
    // "second" and then 7 "again".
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

// The book's text with one notification whose fields are the defaults but for those in `fields`.
std::string BookWith(const std::string& fields, const std::string& importance = "3") {
    // The extra fields follow the defaults, so a name given again appears twice in the object and
    // the later value counts: 1440 followed by "repeatMinutes": 0 is read as 0. The comma is added
    // only when there are fields, since a trailing one would be invalid JSON.
    return R"({"channels": [{"id": "daily", "name": "n", "description": "d", "importance": )" + importance +
           R"(}], "notifications": [{"id": 1, "channel": "daily", "title": "t", "text": "x", "smallIcon": "i",
           "largeIcon": "i", "fireTime": "2026-12-25 08:50:00", "autoCancel": true, "repeatMinutes": 1440)" +
           (fields.empty() ? "" : ", " + fields) + "}]}";
}

// The names in folder that start with prefix.
std::vector<std::string> NamesStartingWith(const std::filesystem::path& folder, const std::string& prefix) {
    // A directory is listed in no particular order, so callers must not take the last name for the
    // newest.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().starts_with(prefix)) names.push_back(entry.path().filename().string());
    return names;
}

TEST(LocalNotifications, ADamagedBookIsKeptAsideAndTheServiceGoesOn) {
    TestSupport::TempFolder folder;
    const std::filesystem::path file = folder.Path() / LocalNotifications::kFileName;
    ASSERT_TRUE(WriteFileAtomic(file, BookWith("")));
    // If the base text itself did not read, the cases built from it below would fail for a reason
    // other than the field they change.
    ASSERT_TRUE(LocalNotifications(folder.Path()).Read().has_value()) << "the table's base book reads";
    struct Case {
        std::string text;
        std::string reason;  // in the message
    };
    // The large ids are chosen to look valid once cut to 32 bits: 4294967297 would become 1 and
    // 18446744073709551615 would become -1. They must be refused by their full value, which the
    // message repeats.
    const Case cases[] = {
        {"{not json", "is damaged"},
        {R"({"channels": [], "notifications": [{"id": "x"}]})", "is damaged"},
        {BookWith(R"("fireTime": "soon")"), "a fire time is not yyyy-MM-dd HH:mm:ss"},
        // A repeat this large overflowed when turned into milliseconds; an id this large was cut.
        {BookWith(R"("repeatMinutes": 9223372036854775807)"), "repeatMinutes 9223372036854775807 is not a whole number from 1 to 527040"},
        {BookWith(R"("repeatMinutes": 0)"), "repeatMinutes 0 is not a whole number from 1 to 527040"},
        {BookWith(R"("repeatMinutes": -5)"), "repeatMinutes -5 is not"},
        {BookWith(R"("repeatMinutes": 1.5)"), "repeatMinutes 1.5 is not"},
        {BookWith(R"("id": 4294967297)"), "id 4294967297 is not a whole number from -2147483648 to 2147483647"},
        {BookWith(R"("id": 18446744073709551615)"), "id 18446744073709551615 is not"},
        {BookWith("", "99"), "importance 99 is not a whole number from 0 to 5"},
    };
    // Names of the copies found in earlier rounds. All cases share one folder, so the copies add
    // up and a reused name would show as a missing file.
    std::vector<std::string> kept;
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteFileAtomic(file, c.text));
        LocalNotifications service(folder.Path());
        std::string error;
        EXPECT_FALSE(service.Read(&error).has_value()) << c.text;
        EXPECT_NE(error.find("reminders.json"), std::string::npos);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        // Capturing starts after the failed Read, so the error line looked for below must come
        // from Send.
        LogCapture log;
        service.Send(Reminder(1, "fresh"));
        const auto said = std::find_if(log.Lines().begin(), log.Lines().end(), [](const LogLine& line) {
            return line.level == LogLevel::Error && line.text.starts_with("Reminders: ");
        });
        ASSERT_NE(said, log.Lines().end()) << c.text;
        EXPECT_NE(said->text.find(c.reason), std::string::npos) << said->text;
        const std::vector<std::string> now = NamesStartingWith(folder.Path(), "reminders.json.damaged-");
        ASSERT_EQ(now.size(), kept.size() + 1) << "every damaged copy is kept, none replaced";
        for (const std::string& name : now) {
            // Skipping the known names leaves the one copy this round added. The log line must end
            // with its name, and its bytes must be the damaged text unchanged.
            if (std::find(kept.begin(), kept.end(), name) != kept.end()) continue;
            EXPECT_TRUE(said->text.ends_with("kept as " + name)) << said->text;
            EXPECT_EQ(ReadFile(folder.Path() / name), std::optional<std::string>(c.text));
            kept.push_back(name);
        }
        ASSERT_TRUE(service.Read());
        // Send started a new book: it holds the fresh reminder alone, with nothing taken over from
        // the damaged text.
        EXPECT_EQ(service.Read()->notifications.size(), 1u);
    }
}

TEST(LocalNotifications, TheLargestRepeatAndIdsReadBack) {
    TestSupport::TempFolder folder;
    // These values sit exactly on the limits that the refusals above name, so they must be
    // accepted: the smallest id, the longest repeat and the highest importance.
    ASSERT_TRUE(WriteFileAtomic(folder.Path() / LocalNotifications::kFileName,
                                BookWith(R"("id": -2147483648, "repeatMinutes": 527040)", "5")));
    const auto book = LocalNotifications(folder.Path()).Read();
    ASSERT_TRUE(book.has_value());
    EXPECT_EQ(book->notifications.at(0).id, INT32_MIN);
    // 527040 minutes are 31,622,400,000 milliseconds, more than 32 bits can hold, hence the 64-bit
    // product.
    EXPECT_EQ(book->notifications.at(0).repeatMilliseconds, int64_t{527040} * LocalDateTime::kMinute);
    EXPECT_EQ(book->channels.at(0).importance, 5);
}

TEST(LinkOpener, OpensOnlyWebLinks) {
    std::vector<std::string> opened;
    // Returning 0 reports success. The function refers to the local list, so it must be replaced
    // before the test returns.
    LinkOpener::SetOpener([&opened](const std::string& link) {
        opened.push_back(link);
        return 0;
    });
    struct Case {
        const char* link;
        bool opens;
    };
    const Case cases[] = {
        {"https://example.org/games?id=1", true}, {"http://example.org", true},  {"HTTPS://EXAMPLE.ORG", true},
        {"file:///etc/passwd", false},            {"javascript:alert(1)", false}, {"ftp://example.org", false},
        {"https://", false},                      {"https:///path", false},       {"https://exa mple.org", false},
        {"https://example.org/\n--flag", false},  {"", false},                   {"example.org", false},
    };
    for (const Case& c : cases) {
        // A new capture for each link keeps an earlier refusal from being counted for this one.
        LogCapture log;
        EXPECT_EQ(LinkOpener::Open(c.link), c.opens) << c.link;
        EXPECT_EQ(log.Contains(LogLevel::Error, std::string("Link refused, only http and https links open: ") + c.link), !c.opens)
            << c.link;
    }
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/games?id=1", "http://example.org", "HTTPS://EXAMPLE.ORG"}));
    // A negative result means the opener failed. The link itself is acceptable here, so the log
    // must report a failure to open and not a refusal.
    LinkOpener::SetOpener([](const std::string&) { return -1; });
    LogCapture log;
    EXPECT_FALSE(LinkOpener::Open("https://example.org"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Link could not be opened: https://example.org"));
    LinkOpener::SetOpener({});
}

TEST(ShareSheet, CopiesTheTextAndWritesThePictureIntoTheDataFolder) {
    TestSupport::TestWorld world;
    ShareRequest request;
    request.subject = "Brick Volley";
    request.text = "https://example.org/game";
    // Unequal sides would reveal a swapped width and height when the picture is read back.
    PixelImage picture(4, 3);
    request.image = picture;
    request.fileName = "../../outside/Image.png";  // only the name counts
    ShareResult result = ShareResult::Undetermined;
    std::string app;
    // The result starts as Undetermined, so the check right after Show passes only if this was
    // called before Show returned.
    request.onResult = [&](ShareResult r, const std::string& a) {
        result = r;
        app = a;
    };
    ShareSheet::Show(request);
    ASSERT_EQ(result, ShareResult::Shared);
    EXPECT_EQ(app, ShareSheet::kAppName);
    char* clipboard = SDL_GetClipboardText();
    EXPECT_STREQ(clipboard, "https://example.org/game");
    // SDL hands over a copy of the clipboard text that the caller must release with SDL_free.
    SDL_free(clipboard);
    // "../../outside/Image.png" must end up as Image.png directly in the data folder. Had the
    // folders in the name been followed, nothing would be found here.
    const auto written = ImageCodec::Load(world.DataFolder() / "Image.png");
    ASSERT_TRUE(written);
    EXPECT_EQ(written->Width(), 4);
    EXPECT_EQ(written->Height(), 3);
    EXPECT_EQ(ShareResultName(ShareResult::NotShared), "NotShared");
}

}  // namespace

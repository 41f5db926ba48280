// The services' editor data: the shipped file reads without a problem, and bad values are
// refused with what is wrong while the rest keeps its defaults.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "platform/core/Log.h"
#include "scenes/GameAssets.h"
#include "scenes/ServiceAssets.h"
#include "support/TestWorld.h"

using namespace BrickVolley;

namespace {

// Matches a part of a message, so callers need not know what the reader puts around the reason. An
// empty error list gives false, which makes a bad value that was silently accepted fail the test.
bool Holds(const std::vector<std::string>& errors, const std::string& part) {
    return std::any_of(errors.begin(), errors.end(), [&part](const std::string& e) { return e.find(part) != std::string::npos; });
}

TEST(ServiceAssets, TheShippedFileReadsWithoutAProblem) {
    ServiceAssets services(GameAssets::DefaultFolder() / "config" / "services.json");
    // front() is reached only when the list is not empty, because the message is built on failure
    // alone.
    EXPECT_TRUE(services.Errors().empty()) << services.Errors().front();
    EXPECT_TRUE(services.Share().GetLink().starts_with("https://"));
    // Sharing and rating must lead to the same store page.
    EXPECT_EQ(services.Share().GetLink(), services.Rate().GetLink());
}

// Covers a wrong kind of value, numbers just out of range, such as banner position 7 where 6 is
// the last, and a notification entry without content.
TEST(ServiceAssets, BadValuesAreRefusedWithWhatIsWrong) {
    TestSupport::TempFolder folder;
    Platform::LogCapture log;  // the errors are logged too; kept out of the test's output
    const struct {
        const char* text;
        const char* reason;
    } cases[] = {
        {R"({"share": {"storeDetailsAddress": "file:///etc/passwd?id="}})", "share.storeDetailsAddress is not an http or https address"},
        {R"({"share": {"storeDetailsAddress": "javascript:alert(1)//"}})", "share.storeDetailsAddress is not an http or https address"},
        {R"({"standInAds": {"fillRate": 1.5}})", "standInAds.fillRate is not a number from 0 to 1"},
        {R"({"ads": {"bannerPosition": 7}})", "ads.bannerPosition is not a whole number from 0 to 6"},
        {R"({"ads": {"enableAds": "yes"}})", "ads.enableAds is not true or false"},
        {R"({"notifications": {"pushSettings": [{"language": "English", "settings": []}]}})", "pushSettings of English has no title and text"},
    };
    for (const auto& c : cases) {
        const auto file = folder.Path() / "services.json";
        std::ofstream(file) << c.text;
        // A new object for each case, so its error list holds only what this text caused.
        ServiceAssets services(file);
        EXPECT_TRUE(Holds(services.Errors(), c.reason)) << c.text;
    }
}

// Follows a refused address one step further, from reading the file to trying to open the link.
// The file sets only the share address, yet the rate link is the one opened, as both are expected
// to be built from the same setting.
TEST(ServiceAssets, ARefusedStoreAddressLeavesNoLinkThatOpens) {
    TestSupport::TempFolder folder;
    // Has to exist before the link is opened, because the refusal is visible only as a logged
    // error.
    Platform::LogCapture log;
    const auto file = folder.Path() / "services.json";
    std::ofstream(file) << R"({"share": {"storeDetailsAddress": "file:///etc/passwd?id="}})";
    ServiceAssets services(file);
    EXPECT_FALSE(services.Share().GetLink().starts_with("file:"));
    services.Rate().OpenRateLink();
    // The expected text is built from the link itself, so the test does not fix what remains after
    // the refusal, only that it is not an http or https link and is turned down when opened.
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "Link refused, only http and https links open: " + services.Rate().GetLink()));
}

}  // namespace

// Shuffle and swap, text formats, camera fit, progress bar, safe area, fps and event lists.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <map>
#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/device/Screen.h"
#include "platform/render/Camera.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Text.h"
#include "support/TestWorld.h"
#include "ui/CameraFixAspect.h"
#include "ui/DontDestroyOnLoadObject.h"
#include "ui/EventListHelper.h"
#include "ui/FPSView.h"
#include "ui/LargeIntFormat.h"
#include "ui/ListUtilities.h"
#include "platform/device/OpenInFileBrowser.h"
#include "ui/SafeAreaView.h"
#include "ui/TextFormat.h"
#include "ui/TextFormatView.h"
#include "ui/UIProgressBar.h"

using namespace Platform;

namespace {

// Exercises small UI helpers by setting up one component or function, driving it, and reading back
// what it writes to a callback, camera, rectangle, label or log. Components that act on enable are
// added to an inactive object and switched on once their fields are filled, so the first run sees
// the finished setup. A LogCapture has to exist before the call whose message is checked. Screen
// settings and PATH belong to the whole process, so the tests that change them set them again
// before they end.
TEST(ListUtilities, ShuffleGivesEveryOrderAboutEquallyOften) {
    std::map<std::vector<int>, int> seen;
    constexpr int kRuns = 6000;
    for (int i = 0; i < kRuns; ++i) {
        std::vector<int> list{1, 2, 3};
        Packs::ListUtilities::Shuffle(list);
        ++seen[list];
    }
    ASSERT_EQ(seen.size(), 6u);
    // A fair shuffle gives each of the 6 orders about 1000 times in 6000 runs. The tolerance of
    // 150 is about five standard deviations (one is near 29), so chance alone hardly ever fails
    // this.
    for (const auto& [order, count] : seen) EXPECT_NEAR(count, kRuns / 6, kRuns / 6 * 0.15);
    std::vector<int> empty;
    Packs::ListUtilities::Shuffle(empty);
    EXPECT_TRUE(empty.empty());
}

TEST(ListUtilities, SwapChecksIndexesUnlessTheyAreEqual) {
    LogCapture capture;
    std::vector<int> list{1, 2, 3};
    // Index 5 lies outside a list of three, yet equal indexes mean there is nothing to swap and no
    // error is logged.
    Packs::ListUtilities::Swap(list, 5, 5);
    EXPECT_TRUE(capture.Lines().empty());
    // Index 3 is one past the end. The refused call must leave the list alone, or the single swap
    // of 0 and 2 below would not give 3, 2, 1.
    Packs::ListUtilities::Swap(list, 0, 3);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Cannot Swap With Wrong Index"));
    Packs::ListUtilities::Swap(list, 0, 2);
    EXPECT_EQ(list, (std::vector<int>{3, 2, 1}));
}

TEST(TextFormatView, FillsTokensAndRefillsOnANewFormat) {
    TestSupport::TestWorld world;
    auto& view = world.Create("label").AddComponent<Packs::TextFormatView::TextFormatView>();
    std::vector<std::string> sent;
    view.actionSetText.Bind([&](const std::string& text) { sent.push_back(text); });
    view.format = "Level {0}/{1} {2}";
    // Two inputs leave {2} without a value, so that token stays in the text as written.
    view.SetString({"3", "20"});
    // Refills at once from the inputs of the last SetString; the unused "20" is dropped.
    view.SetFormat("Lv {0}");
    // Assigning the field sends nothing by itself; the next SetString picks it up. There "{0}{1}"
    // becomes "{1}{1}" and then "xx".
    view.format = "{0}{1}";
    view.SetString({"{1}", "x"});  // sequential: the first input's token is replaced in its turn
    EXPECT_EQ(sent, (std::vector<std::string>{"Level 3/20 {2}", "Lv 3", "xx"}));
}

TEST(TextFormat, OneDecimalAndGroupedNumbersInEnglish) {
    // 2.25 is exact in binary, so it is a true tie and shows that halves round up to 2.3 rather
    // than to the even 2.2. A zero decimal is dropped, and thousands are not grouped here.
    const std::pair<double, const char*> decimals[] = {
        {2.26, "2.3"}, {2.0, "2"}, {2.25, "2.3"}, {0.04, "0"}, {-1.26, "-1.3"}, {1234.5, "1234.5"}};
    for (const auto& [in, out] : decimals) EXPECT_EQ(Packs::FormatOneDecimal(in), out) << in;
    const std::pair<long long, const char*> grouped[] = {
        {0, "0"}, {999, "999"}, {1500, "1,500"}, {1000000, "1,000,000"}, {-1234567, "-1,234,567"}};
    for (const auto& [in, out] : grouped) EXPECT_EQ(Packs::FormatGrouped(in), out) << in;

    TestSupport::TestWorld world;
    auto& view = world.Create("number").AddComponent<LargeIntFormat>();
    std::string shown;
    view.actionSetText.Bind([&](const std::string& text) { shown = text; });
    view.prefix = "x";
    view.SetInt(1500);
    EXPECT_EQ(shown, "x1,500");
    auto& decimal = world.Create("decimal").AddComponent<Packs::TextFormatView::TextFormatView>();
    decimal.format = "{0}";
    decimal.actionSetText.Bind([&](const std::string& text) { shown = text; });
    // The number takes the one-decimal form before it fills the token, so 2.26 arrives as 2.3.
    decimal.SetDouble(2.26);
    EXPECT_EQ(shown, "2.3");
}

TEST(CameraFixAspect, FitsWidthHeightOrABlendAndRaisesOnFit) {
    TestSupport::TestWorld world;
    auto& object = world.Create("camera");
    auto& camera = object.AddComponent<Camera>();
    camera.SetAspect(0.5f);
    // Kept inactive so that no fit runs before the camera, the target and both listeners are in
    // place; the count of 3 below relies on it.
    object.SetActive(false);
    auto& fit = object.AddComponent<Packs::CameraFixAspect>();
    fit.cam = &camera;
    fit.referenceTarget = {10, 16};
    int fits = 0;
    int bound = 0;
    const auto fitted = fit.SubscribeOnFit([&] { ++fits; });
    fit.onFit.Bind([&] { ++bound; });
    object.SetActive(true);  // fitting on enable
    // The orthographic size is half the view's height. Fitting a width of 10 at aspect 0.5 needs a
    // height of 20, hence 10.
    EXPECT_FLOAT_EQ(camera.OrthographicSize(), 10);
    EXPECT_FLOAT_EQ(fit.Height(), 20);
    EXPECT_FLOAT_EQ(fit.Width(), 10);
    // A second argument of 1 fits the height instead: 16 / 2 = 8. The 0.5 below lands midway
    // between 10 and 8, at 9.
    fit.SetReferenceTarget({10, 16}, 1);
    EXPECT_FLOAT_EQ(camera.OrthographicSize(), 8);
    fit.SetReferenceTarget({10, 16}, 0.5f);
    EXPECT_FLOAT_EQ(camera.OrthographicSize(), 9);
    EXPECT_EQ(fits, 3);
    EXPECT_EQ(bound, 3);

    LogCapture capture;
    // Without a camera the update logs an error and raises no fit event, so the count stays at 3.
    fit.cam = nullptr;
    fit.UpdateView();
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Camera is Null!"));
    EXPECT_EQ(fits, 3);
}

TEST(UIProgressBar, FillIsAShareOfTheWidthInsideThePadding) {
    TestSupport::TestWorld world;
    auto& outerObject = world.Create("outer");
    auto& outer = outerObject.AddComponent<RectTransform>();
    outer.SetSizeDelta({200, 40});
    auto& inner = world.Create("inner", &outerObject).AddComponent<RectTransform>();
    auto& bar = outerObject.AddComponent<UIProgressBar>();
    bar.outer = &outer;
    bar.inner = &inner;
    bar.padding = {10, 10, 10, 10};
    // The room inside the padding is 200 - 10 - 10 = 180, and 0.25 of it is 45. Shares outside 0
    // to 1 are clamped, so 1.5 fills all 180 and -1 gives 0.
    const std::pair<float, float> cases[] = {{0.25f, 45}, {1.5f, 180}, {-1, 0}, {1, 180}};
    for (const auto& [percent, width] : cases) {
        bar.SetPercent(percent);
        EXPECT_FLOAT_EQ(inner.GetRect().width, width) << percent;
        // The left edge stays at the padding for every share, so the fill grows to the right only.
        EXPECT_FLOAT_EQ(inner.RectInParent().x, 10);
        EXPECT_FLOAT_EQ(inner.GetRect().height, 20);
    }
}

TEST(SafeAreaView, AnchorsFollowTheSafeAreaWhenTheRectangleChanges) {
    TestSupport::TestWorld world;
    Screen::SetSize(1000, 2000);
    Screen::SetSafeArea({0, 100, 1000, 1800});
    auto& object = world.Create("safe");
    auto& rect = object.AddComponent<RectTransform>();
    object.AddComponent<SafeAreaView>();
    // No frame is stepped here; the rectangle's dimension check is called by hand. The safe area
    // runs from 100 to 1900 of 2000 pixels, which gives anchors 0.05 and 0.95.
    rect.CheckDimensions();
    EXPECT_EQ(rect.AnchorMin(), (Vector2{0, 0.05f}));
    EXPECT_EQ(rect.AnchorMax(), (Vector2{1, 0.95f}));
    Screen::ResetSafeArea();
    Screen::SetSize(540, 960);
}

TEST(FPSView, StartsFromSixtyAndSmooths) {
    TestSupport::TestWorld world;
    auto& object = world.Create("fps");
    auto& label = object.AddComponent<Text>();
    auto& fps = object.AddComponent<Packs::FpsView::FPSView>();
    fps.text = &label;
    world.Step(2);  // Start, then the first Update at 60 frames a second
    EXPECT_EQ(label.Content(), "60");
    // An average that starts at 60 and is fed 60 stays there; the tolerance only absorbs rounding.
    EXPECT_NEAR(fps.CurrentFPS(), 60, 0.01);
}

TEST(EventListHelper, RaisesOnEnableListAndStopsAtAnEmptyEntry) {
    TestSupport::TestWorld world;
    LogCapture capture;
    auto& object = world.Create("events");
    object.SetActive(false);
    auto& helper = object.AddComponent<Packs::EventListHelper::EventListHelper>();
    std::vector<int> raised;
    auto make = [&](int id) {
        auto event = std::make_shared<BoundEvent<>>();
        // The id is captured by value because the handler outlives this call, while the raised
        // list is shared by reference.
        event->Bind([&raised, id] { raised.push_back(id); });
        return event;
    };
    // The empty entry ends this list: 1 is raised, 2 is not, and one line is logged.
    helper.onEnableActions = {make(1), nullptr, make(2)};
    // TriggerActions differs from the enable list: it passes over the empty entry and the event
    // without a handler, and still reaches 4.
    helper.actions = {make(3), nullptr, std::make_shared<BoundEvent<>>(), make(4)};
    object.SetActive(true);
    EXPECT_EQ(raised, (std::vector<int>{1}));
    EXPECT_EQ(capture.Lines().size(), 1u);
    helper.TriggerActions();
    EXPECT_EQ(raised, (std::vector<int>{1, 3, 4}));
}

TEST(DontDestroyOnLoadObject, KeepsItsObjectAcrossLoads) {
    TestSupport::TestWorld world;
    auto& object = world.Create("keep");
    object.AddComponent<Packs::DontDestroyOnLoadObject>();
    EXPECT_EQ(&object.GetScene(), &world.Engine().KeptScene());
}

TEST(OpenInFileBrowser, BuildsArgumentListsWithoutAShell) {
    TestSupport::TempFolder folder;
    const std::string dir = folder.Path().string();
    const std::string file = (folder.Path() / "save.dat").string();
    std::ofstream(file) << "x";
    using Packs::OpenInFileBrowser;
    EXPECT_EQ(OpenInFileBrowser::LinuxCommand(dir), (std::vector<std::string>{"xdg-open", dir}));
    // A file cannot be shown selected through xdg-open, so its folder is opened instead.
    EXPECT_EQ(OpenInFileBrowser::LinuxCommand(file), (std::vector<std::string>{"xdg-open", dir}));
    EXPECT_EQ(OpenInFileBrowser::MacCommand(file), (std::vector<std::string>{"open", "-R \"" + file + "\""}));
    EXPECT_EQ(OpenInFileBrowser::MacCommand("\"" + file + "\"")[1], "-R \"" + file + "\"");  // not quoted twice
    EXPECT_EQ(OpenInFileBrowser::WinCommand("C:/Users/me/file.txt")[1], "/select,C:\\Users\\me\\file.txt");
    EXPECT_FALSE(OpenInFileBrowser::IsInWinOS());
}

TEST(OpenInFileBrowser, StartsXdgOpenWithThePathAsOneArgument) {
    TestSupport::TempFolder folder;
    const auto record = folder.Path() / "args.txt";
    const auto fake = folder.Path() / "xdg-open";
    {
        std::ofstream script(fake);
        // Writes a bar after each argument, so a path split in two would show up as an extra bar.
        script << "#!/bin/sh\nprintf '%s|' \"$@\" > '" << record.string() << "'\n";
    }
    std::filesystem::permissions(fake, std::filesystem::perms::owner_all);
    const std::string oldPath = getenv("PATH") ? getenv("PATH") : "";
    setenv("PATH", (folder.Path().string() + ":" + oldPath).c_str(), 1);
    const std::string tricky = (folder.Path() / "a dir; echo hacked").string();
    std::filesystem::create_directory(tricky);
    Packs::OpenInFileBrowser::Open(tricky);
    setenv("PATH", oldPath.c_str(), 1);
    // The script runs in another process, so its record may appear after Open returns. Polls every
    // 10 ms, for about 2 seconds at most.
    for (int i = 0; i < 200 && !std::filesystem::exists(record); ++i) usleep(10000);
    std::ifstream in(record);
    std::string args((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(args, tricky + "|");
}

}  // namespace

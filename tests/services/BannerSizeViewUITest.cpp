// The canvas banner area: the banner's height in canvas units, its rounding, and the events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/device/Screen.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/RectTransform.h"
#include "services/BannerSizeViewUI.h"
#include "support/TestWorld.h"
#include "FakeAdsManager.h"

using Packs::AdsManager::BannerSizeViewUI;

namespace {

// Checks that a view gives its rectangle the height of an ad banner, converted from screen pixels
// to canvas units, and passes on the banner's showing and hiding. Make builds a canvas with a
// banner area below it, and the tests then change the height in the fake manager or raise its
// event and read the rectangle and the recorded names. The rectangle pointer is null until Make
// has run and afterwards points at the newest area. The fake manager is declared before the world
// and so outlives it, because the views made in the world keep its address.
struct BannerAreaFixture : ::testing::Test {
    BannerSizeViewUI& Make(float canvasHeight) {
        Platform::Screen::SetSize(1080, 1920);
        // The width follows the screen's own proportions, so both axes scale alike: a canvas
        // height of 1280 gives a width of 720.
        Platform::RectTransform::SetCanvasSize({canvasHeight * 1080 / 1920, canvasHeight});
        auto& root = world.Create("Canvas");
        root.AddComponent<Platform::RectTransform>();
        root.AddComponent<Platform::Canvas>().PlaceRoot();
        auto& object = world.Create("BannerArea", &root);
        // Kept inactive while it is wired up. Activation makes the view size its area and raise
        // its first event, so the manager, the rectangle and both handlers must be set by then.
        object.SetActive(false);
        rect = &object.AddComponent<Platform::RectTransform>();
        rect->SetAnchors({0, 0}, {1, 0});
        auto& view = object.AddComponent<BannerSizeViewUI>();
        view.adsManager = &ads;
        view.bannerRect = rect;
        view.onAdShowing.Bind([this] { events.push_back("showing"); });
        view.onAdHiding.Bind([this] { events.push_back("hiding"); });
        object.SetActive(true);
        return view;
    }
    // The screen size is static and outlives the fixture, so it is set again here to keep 1080 by
    // 1920 from reaching later tests.
    ~BannerAreaFixture() override { Platform::Screen::SetSize(540, 960); }

    TestSupport::FakeAdsManager ads;
    TestSupport::TestWorld world;
    Platform::RectTransform* rect = nullptr;
    std::vector<std::string> events;
};

TEST_F(BannerAreaFixture, TheAreaTakesTheBannersHeightInCanvasUnits) {
    struct Case {
        float canvasHeight;
        float expected;
    };
    // The screen is 1920 pixels high, so 150 pixels become 150 * 1920 / 1920 = 150 units on the
    // first canvas and 150 * 1280 / 1920 = 100 on the second.
    for (const Case& c : {Case{1920, 150}, Case{1280, 100}}) {
        // Must come before Make: the size is checked without a call to UpdateView, so it has to be
        // right from the activation alone.
        ads.bannerHeight = 150;
        BannerSizeViewUI& view = Make(c.canvasHeight);
        EXPECT_FLOAT_EQ(view.PixelHeightToRectHeight(150), c.expected) << c.canvasHeight;
        EXPECT_FLOAT_EQ(rect->SizeDelta().y, c.expected) << c.canvasHeight;
        EXPECT_EQ(view.CurrentHeight(), static_cast<int>(c.expected));
    }
}

TEST_F(BannerAreaFixture, AChangeThatRoundsToTheSameHeightLeavesTheAreaAlone) {
    ads.bannerHeight = 150;
    BannerSizeViewUI& view = Make(1920);
    // 150.4 rounds to 150, the height already applied, so the area must still read 150 and not
    // 150.4. The step to 151 then proves that UpdateView does apply a real change.
    ads.bannerHeight = 150.4f;
    view.UpdateView();
    EXPECT_FLOAT_EQ(rect->SizeDelta().y, 150);
    ads.bannerHeight = 151;
    view.UpdateView();
    EXPECT_FLOAT_EQ(rect->SizeDelta().y, 151);
}

TEST_F(BannerAreaFixture, ShowingAndHidingFireTheirEvents) {
    Make(1920);
    // The fake's bannerShowing starts as false, so activation alone reports a hidden banner,
    // before any change is raised.
    EXPECT_EQ(events, std::vector<std::string>{"hiding"}) << "the state at enabling";
    ads.bannerChanged.Invoke(true);
    ads.bannerChanged.Invoke(false);
    EXPECT_EQ(events, (std::vector<std::string>{"hiding", "showing", "hiding"}));
}

TEST(BannerSizeViewUI, OutsideACanvasTheHeightIsZero) {
    TestSupport::FakeAdsManager ads;
    TestSupport::TestWorld world;
    ads.bannerHeight = 150;
    // This object has no canvas above it, so there is no scale to convert with, and the result is
    // 0 rather than the raw 150 pixels.
    auto& view = world.Create("Loose").AddComponent<BannerSizeViewUI>();
    view.adsManager = &ads;
    EXPECT_FLOAT_EQ(view.GetBannerHeightInCanvas(), 0);
}

}  // namespace

// The render device's shortcuts on the software renderer against drawing every call through SDL
// as it comes: the real play scene mid-volley, pixel for pixel.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>

#include "platform/core/Log.h"
#include "platform/device/Screen.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderSystem.h"
#include "scenes/GameBot.h"
#include "scenes/HeadlessGame.h"
#include "shooting/CanonView.h"
#include "support/TestWorld.h"

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

int PixelsUnlike(const Platform::PixelImage& a, const Platform::PixelImage& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return a.Width() * a.Height() + 1;
    int unlike = 0;
    for (int i = 0; i < a.Width() * a.Height(); ++i) unlike += std::memcmp(a.Data() + 4 * i, b.Data() + 4 * i, 4) != 0;
    return unlike;
}

struct DrawShortcuts : ::testing::Test {
    void SetUp() override {
        Platform::Log::SetEnabled(false);
        Platform::Screen::SetSize(kWidth, kHeight);
    }
    void TearDown() override {
        game.reset();
        Platform::Log::SetEnabled(true);
    }

    TestSupport::TempFolder data;
    BrickVolley::GameAssets assets{BrickVolley::GameAssets::DefaultFolder()};
    std::unique_ptr<Platform::RenderDevice> device;
    std::optional<Platform::RenderSystem> render;
    std::unique_ptr<BrickVolley::HeadlessGame> game;  // goes first: its scene draws through the ones above
};

TEST_F(DrawShortcuts, AVolleyWithBeamsAndWallHitsLooksTheSameDrawnCallByCall) {
    device = Platform::RenderDevice::CreateOffscreen(kWidth, kHeight);
    ASSERT_TRUE(device);
    render.emplace(*device);
    BrickVolley::HeadlessGame::Options options;
    options.levelIndex = 99;  // lasers, bounce-once items and strong blocks
    options.dataFolder = data.Path();
    game = std::make_unique<BrickVolley::HeadlessGame>(assets, options);
    game->Engine().AddSystem(*render);
    std::string error;
    ASSERT_TRUE(game->Start(error)) << error;
    auto& cannon = *game->Scene().field.canonView;
    cannon.deltaTimeShootBall = 0.01f;  // a ball a frame, so that the field fills quickly
    cannon.Setup(400);
    BrickVolley::AimBot bot;
    auto& view = *game->Scene().gameView;
    view.StartControlByUi();
    view.SetUiCastAnglePercent(bot.ChooseAim(*game));
    view.TriggerShoot();
    view.CancelUiControl();

    int shortcuts = 0;
    for (int frame = 1; frame <= 240; ++frame) {
        game->Step();
        if (frame % 40 != 0) continue;
        const Platform::PixelImage fast = device->ReadPixels();
        shortcuts += device->Stats().shortcuts;
        device->SetShortcuts(false);
        render->Draw();
        const Platform::PixelImage callByCall = device->ReadPixels();
        EXPECT_EQ(device->Stats().shortcuts, 0);
        device->SetShortcuts(true);
        EXPECT_EQ(PixelsUnlike(fast, callByCall), 0) << "frame " << frame << ", " << cannon.ActiveBallCount() << " balls";
    }
    // The frames compared did go the short way: stretched wall hits, translucent laser beams.
    EXPECT_GT(shortcuts, 50);
}

}  // namespace

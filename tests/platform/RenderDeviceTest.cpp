// The software device's shortcuts draw what plain SDL draws: tinted copies, solid fills, and
// textures let go only once they have not been drawn for a while.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/FontLibrary.h"
#include "platform/render/PixelImage.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Sprite.h"

using namespace Platform;

namespace {

// Draws on a small offscreen device and reads back the pixels, the counters of a frame or the
// recorded native calls. Device makes a new device for a test or a case, so cached textures do not
// carry over between them. Disc supplies a picture with soft edges, and LargestDifference reduces
// two frames to the worst channel error. Drawing goes between BeginFrame, which clears, and either
// ReadPixels or Present.
constexpr int kSize = 32;
const Color kClear{0.1f, 0.2f, 0.3f, 1};

std::unique_ptr<RenderDevice> Device() {
    std::string error;
    std::unique_ptr<RenderDevice> device = RenderDevice::CreateOffscreen(kSize, kSize, &error);
    // EXPECT rather than ASSERT, because a fatal assertion can stand only in a function that
    // returns void.
    EXPECT_TRUE(device) << error;
    return device;
}

// A soft disc: every alpha from 0 to 255 and colours that differ per pixel.
PixelImage Disc() {
    PixelImage image(16, 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // The centre of a 16 pixel row lies at 7.5. Up to a distance of 5 the disc is opaque,
            // at 6.5 alpha is 127, and from 8 on it is 0. In the corners the formula gives about
            // -221, so it is clamped before the cast to a byte.
            const float d = std::hypot(x - 7.5f, y - 7.5f);
            const auto alpha = static_cast<uint8_t>(std::clamp(255.0f * (8 - d) / 3, 0.0f, 255.0f));
            image.Set(x, y, {static_cast<uint8_t>(x * 16), static_cast<uint8_t>(y * 16), 200, alpha});
        }
    }
    return image;
}

// Takes its bounds from a, so b must be at least as large. Alpha is left out of the comparison.
int LargestDifference(const PixelImage& a, const PixelImage& b) {
    int largest = 0;
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            const Color32 p = a.At(x, y);
            const Color32 q = b.At(x, y);
            largest = std::max({largest, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
        }
    }
    return largest;
}

TEST(RenderDevice, ATintedPictureLooksAsSdlModulatingItWould) {
    const PixelImage disc = Disc();
    const ScreenRect where{4, 6, 16, 16};
    for (const Color tint : {Color{1, 0.5f, 0.25f, 1}, Color{0.3f, 0.9f, 0.6f, 0.5f}, Color{1, 1, 1, 0.2f}}) {
        std::unique_ptr<RenderDevice> device = Device();
        device->BeginFrame(kClear);
        device->DrawImage(disc, where, tint);
        // Kept as an image of its own, because the next BeginFrame clears the target for the
        // reference drawing on the same device.
        const PixelImage ours = device->ReadPixels();

        device->BeginFrame(kClear);
        SDL_Texture* plain = device->TextureFor(disc);
        // SDL modulates by bytes, so the tint is rounded: 0.5 becomes 128 and 0.25 becomes 64. The
        // modulation stays on the cached texture, which does no harm as the next tint gets a new
        // device.
        SDL_SetTextureColorMod(plain, static_cast<Uint8>(std::lround(tint.r * 255)), static_cast<Uint8>(std::lround(tint.g * 255)),
                               static_cast<Uint8>(std::lround(tint.b * 255)));
        SDL_SetTextureAlphaMod(plain, static_cast<Uint8>(std::lround(tint.a * 255)));
        const SDL_Rect dst{4, 6, 16, 16};
        SDL_RenderCopy(device->NativeRenderer(), plain, nullptr, &dst);
        // Alpha goes in small steps, a few levels of 255 at most.
        EXPECT_LE(LargestDifference(ours, device->ReadPixels()), 3) << tint.r << " " << tint.a;
    }
}

TEST(RenderDevice, ASolidSpriteIsAFilledRectangleOfItsColourUnderTheTint) {
    PixelImage square(2, 2);
    square.Fill({200, 100, 50, 255});
    const Sprite solid("Solid", square);
    ASSERT_TRUE(solid.IsSolid());
    PixelImage mixed(2, 2);
    mixed.Fill({200, 100, 50, 255});
    // One differing pixel is enough to make the sprite not solid.
    mixed.Set(1, 1, {0, 0, 0, 255});
    EXPECT_FALSE(Sprite("Mixed", mixed).IsSolid());

    std::unique_ptr<RenderDevice> device = Device();
    device->BeginFrame(kClear);
    device->DrawSprite(solid, {8, 8, 10, 12}, Color{0.5f, 1, 1, 1});
    const PixelImage frame = device->ReadPixels();
    // The tint halves red from 200 to 100. The inner parentheses are needed because the macro
    // would split its arguments at the commas inside the braces.
    EXPECT_EQ(frame.At(8, 8), (Color32{100, 100, 50, 255}));
    // A rectangle at (8, 8) of 10 by 12 ends with pixel (17, 19). The two checks below look one
    // pixel to the right and one below, where the clear colour must remain.
    EXPECT_EQ(frame.At(17, 19), (Color32{100, 100, 50, 255}));
    EXPECT_EQ(frame.At(18, 19), Color32::From(kClear));
    EXPECT_EQ(frame.At(17, 20), Color32::From(kClear));
}

TEST(RenderDevice, TexturesGoOnlyAfterTheyWereNotDrawnForAWhile) {
    std::unique_ptr<RenderDevice> device = Device();
    const PixelImage kept = Disc();
    // Same pixels as the other disc, but a separate image: the cache counts two textures, so it
    // does not merge equal pictures.
    const PixelImage dropped = Disc();
    auto frame = [&](bool both) {
        device->BeginFrame(kClear);
        device->DrawImage(kept, {0, 0, 16, 16}, Color{1, 1, 1, 1});
        if (both) device->DrawImage(dropped, {16, 16, 16, 16}, Color{1, 1, 1, 1});
        device->Present();
    };
    frame(true);
    EXPECT_EQ(device->Stats().cachedTextures, 2);
    for (int i = 0; i < 300; ++i) frame(false);
    EXPECT_EQ(device->Stats().cachedTextures, 2);  // not long enough yet
    // After 700 frames without a draw the texture is gone, after 300 it was still there; the limit
    // lies somewhere between. The other picture, drawn in each frame, stays.
    for (int i = 0; i < 400; ++i) frame(false);
    EXPECT_EQ(device->Stats().cachedTextures, 1);
    frame(true);
    EXPECT_EQ(device->Stats().cachedTextures, 2);
    // Uploads are counted per frame, unlike cachedTextures, so the two from the first frame are
    // not in this number.
    EXPECT_EQ(device->Stats().textureUploads, 1);  // made again, once
}

TEST(RenderDevice, APictureOrTextDrawnOnlyTintedUploadsOneTexture) {
    ASSERT_TRUE(FontLibrary::Available());
    const PixelImage disc = Disc();
    const Color tint{0.5f, 0.8f, 1, 1};
    const std::vector<std::function<void(RenderDevice&)>> draws = {
        [&](RenderDevice& device) { device.DrawImage(disc, {4, 4, 16, 16}, tint); },
        [&](RenderDevice& device) { device.DrawTextLine("42", 12, true, {2, 2}, tint); },
    };
    for (size_t i = 0; i < draws.size(); ++i) {
        std::unique_ptr<RenderDevice> device = Device();
        device->BeginFrame(kClear);
        draws[i](*device);
        EXPECT_EQ(device->Stats().textureUploads, 1) << i;  // the tinted copy; no plain texture beside it
        device->Present();
        // The second frame draws the same thing again and must find the tinted texture in the
        // cache: one draw call, no upload.
        device->BeginFrame(kClear);
        draws[i](*device);
        EXPECT_EQ(device->Stats().textureUploads, 0) << i;
        EXPECT_EQ(device->Stats().drawCalls, 1) << i;
    }
}

TEST(RenderDevice, RecordsTheCallsOfAFrame) {
    std::unique_ptr<RenderDevice> device = Device();
    std::vector<NativeDrawCall> calls;
    device->RecordCalls(&calls);
    device->BeginFrame(kClear);
    device->FillRect({1, 2, 3, 4}, Color{1, 0, 0, 1});
    device->DrawImage(Disc(), {4, 4, 16, 16}, Color{1, 1, 1, 1});
    device->Present();
    // Detaches the vector before it goes out of scope; it is declared after the device and so
    // destroyed first. The BeginFrame that follows must add nothing to it.
    device->RecordCalls(nullptr);
    device->BeginFrame(kClear);
    // Fatal, as the lines below index the vector. The test draws twice; the clip and the clear
    // come before those draws, and Present leaves no entry.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].kind, NativeDrawCall::Kind::Clip);
    EXPECT_EQ(calls[1].kind, NativeDrawCall::Kind::Clear);
    EXPECT_EQ(calls[2].kind, NativeDrawCall::Kind::Fill);
    EXPECT_FALSE(calls[2].blend);  // opaque: stored, not blended
    EXPECT_EQ(calls[2].dst.w, 3);
    EXPECT_EQ(calls[3].kind, NativeDrawCall::Kind::Copy);
    EXPECT_NE(calls[3].texture, nullptr);
}

}  // namespace

// render: one frame of a full board (108 numbered blocks) and 300, 1,000 or 3,000 balls on the
// software renderer at 540 x 960, through the render layer and through a bare SDL loop that only
// copies the same textures to the same places.
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BenchFigure.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/FontLibrary.h"
#include "scenes/ProceduralSprites.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"

namespace Bench {

namespace {

using namespace Platform;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr float kOrthographicSize = 9.6f;  // 50 pixels per world unit at 960 pixels high
constexpr int kColumns = 9;
constexpr int kRows = 12;
constexpr float kCell = 1.1f;
constexpr float kBlockSize = 1.0f;
constexpr float kBallSize = 0.32f;  // 16 pixels
constexpr float kFontSize = 0.42f;
constexpr int kWarmFrames = 5;
// Each side draws this many frames per round; rounds alternate the sides, the best round counts.
constexpr int kRounds = 3;

const Color kBoard = Color::FromHex("#161A2B");

struct Block {
    Vector2 at;
    int health;
    Color color;
};

struct Board {
    std::vector<Block> blocks;
    std::vector<Vector2> balls;
};

Color HealthColor(int health) {
    const Color stops[4] = {Color::FromHex("#4CC2FF"), Color::FromHex("#7C6CFF"), Color::FromHex("#FF5FA2"),
                            Color::FromHex("#FFB547")};
    const float t = std::clamp((health - 1) / 199.0f, 0.0f, 1.0f) * 3;
    const int band = std::min(2, static_cast<int>(t));
    return Color::Lerp(stops[band], stops[band + 1], t - band);
}

Board MakeBoard(int ballCount) {
    Board board;
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> health(1, 200);
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            const int h = health(random);
            board.blocks.push_back({{(column - 4) * kCell, 8.2f - row * kCell}, h, HealthColor(h)});
        }
    }
    // Balls anywhere on the field, the board's blocks included (they fly between them).
    std::uniform_real_distribution<float> x(-4.9f, 4.9f);
    std::uniform_real_distribution<float> y(-8.5f, 8.7f);
    for (int i = 0; i < ballCount; ++i) board.balls.push_back({x(random), y(random)});
    return board;
}

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The game's side: a block store and a ball store in a scene, drawn by the render system.
class LayerFrame {
public:
    LayerFrame(RenderDevice& device, const Board& board) : _render(device) {
        auto& cameraObject = SceneObject::Create("Main Camera");
        cameraObject.GetTransform().SetPosition({0, 0, -10});
        auto& camera = cameraObject.AddComponent<Camera>();
        camera.SetOrthographicSize(kOrthographicSize);
        camera.SetBackgroundColor(Color::FromHex("#10131F"));
        auto& store = SceneObject::Create("BlockStore");
        for (const Block& block : board.blocks) {
            auto& object = SceneObject::Create("Block", &store);
            object.GetTransform().SetLocalPosition(block.at);
            auto& sprite = object.AddComponent<SpriteRenderer>();
            sprite.SetSprite(&BrickVolley::ProceduralSprites::Get(BrickVolley::ShapeKind::RoundedBlock));
            sprite.SetSize({kBlockSize, kBlockSize});
            sprite.SetColor(block.color);
            sprite.SetSortingOrder(1);
            auto& number = object.AddComponent<TextMesh>();
            number.SetContent(std::to_string(block.health));
            number.SetFontSize(kFontSize);
            number.SetColor(kBoard);
            number.SetSortingOrder(2);
        }
        auto& balls = SceneObject::Create("Balls");
        for (const Vector2 at : board.balls) {
            auto& object = SceneObject::Create("Ball", &balls);
            object.GetTransform().SetLocalPosition(at);
            auto& sprite = object.AddComponent<SpriteRenderer>();
            sprite.SetSprite(&BrickVolley::ProceduralSprites::Get(BrickVolley::ShapeKind::Ball));
            sprite.SetSize({kBallSize, kBallSize});
            sprite.SetSortingOrder(4);
        }
        _engine.AddSystem(_render);
    }
    ~LayerFrame() { _engine.RemoveSystem(_render); }

    // One whole frame of the engine; its drawing is the render system's clear, draw and present.
    void Run() { _engine.RunFrame(Time::kDefaultFixedFrameTime); }
    int DrawCalls() { return _render.Device().Stats().drawCalls; }

private:
    Engine _engine;
    RenderSystem _render;
};

// The bare side: the same textures, places and tints, worked out before the clock runs, then
// copied straight to SDL.
class BareFrame {
public:
    BareFrame(RenderDevice& device, const Board& board) : _device(device) {
        const Sprite& blockSprite = BrickVolley::ProceduralSprites::Get(BrickVolley::ShapeKind::RoundedBlock);
        const Sprite& ballSprite = BrickVolley::ProceduralSprites::Get(BrickVolley::ShapeKind::Ball);
        const int fontPixels = static_cast<int>(std::lround(kFontSize * kPixelsPerUnit));
        _texts.reserve(board.blocks.size());
        for (const Block& block : board.blocks) {
            AddShape(blockSprite, Centred(block.at, kBlockSize * kPixelsPerUnit), block.color);
        }
        for (const Block& block : board.blocks) {
            _texts.push_back(FontLibrary::RenderLine(std::to_string(block.health), fontPixels, true));
            const PixelImage& image = _texts.back();
            const float x = block.at.x * kPixelsPerUnit + kWidth * 0.5f - image.Width() / 2.0f;
            const float y = kHeight * 0.5f - block.at.y * kPixelsPerUnit - image.Height() / 2.0f;
            _copies.push_back({device.TextureFor(image),
                               {static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), image.Width(), image.Height()},
                               kBoard});
        }
        for (const Vector2 at : board.balls) AddShape(ballSprite, Centred(at, kBallSize * kPixelsPerUnit), Color{});
    }

    void Run() {
        SDL_Renderer* renderer = _device.NativeRenderer();
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, 16, 19, 31, 255);
        SDL_RenderClear(renderer);
        for (const Copy& copy : _copies) {
            SDL_SetTextureColorMod(copy.texture, Byte(copy.tint.r), Byte(copy.tint.g), Byte(copy.tint.b));
            SDL_SetTextureAlphaMod(copy.texture, Byte(copy.tint.a));
            SDL_RenderCopy(renderer, copy.texture, nullptr, &copy.dst);
        }
        SDL_RenderFlush(renderer);
    }

private:
    struct Copy {
        SDL_Texture* texture;
        SDL_Rect dst;
        Color tint;
    };

    static constexpr float kPixelsPerUnit = kHeight / (2 * kOrthographicSize);
    static Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }
    // A square of size pixels centred on a world point, rounded as the render layer rounds.
    static SDL_Rect Centred(Vector2 world, float size) {
        const float x = world.x * kPixelsPerUnit + kWidth * 0.5f - size * 0.5f;
        const float y = kHeight * 0.5f - world.y * kPixelsPerUnit - size * 0.5f;
        const int x0 = static_cast<int>(std::lround(x));
        const int y0 = static_cast<int>(std::lround(y));
        return {x0, y0, static_cast<int>(std::lround(x + size)) - x0, static_cast<int>(std::lround(y + size)) - y0};
    }
    // Shapes are made at the pixel size they are shown at, so each copy is one to one.
    void AddShape(const Sprite& sprite, const SDL_Rect& dst, Color tint) {
        _copies.push_back({_device.TextureFor(sprite.PixelsFor(dst.w, dst.h)), dst, tint});
    }

    RenderDevice& _device;
    std::vector<PixelImage> _texts;  // kept: the device's textures are keyed by them
    std::vector<Copy> _copies;       // in drawing order
};

// The share of pixels that differ visibly between two pictures of the same size: the two sides
// must draw the same frame for their times to compare.
double DifferingShare(const PixelImage& a, const PixelImage& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height() || a.Empty()) return 1;
    const size_t count = static_cast<size_t>(a.Width()) * a.Height();
    size_t differing = 0;
    for (size_t i = 0; i < count * 4; i += 4) {
        for (size_t c = 0; c < 3; ++c) {
            if (std::abs(a.Data()[i + c] - b.Data()[i + c]) > 8) {
                ++differing;
                break;
            }
        }
    }
    return static_cast<double>(differing) / static_cast<double>(count);
}

template <class Frame>
double BestFrameMs(Frame& frame, int frames, double best) {
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < frames; ++i) frame.Run();
    const double ms = Milliseconds(Clock::now() - start) / frames;
    return best <= 0 ? ms : std::min(best, ms);
}

std::vector<BenchFigure> RunRender(int ballCount) {
    std::string suffix = std::to_string(ballCount);
    suffix.insert(0, 1, '.');
    suffix += "_balls";
    std::string error;
    std::unique_ptr<RenderDevice> device = RenderDevice::CreateOffscreen(kWidth, kHeight, &error);
    if (!device) return {{"render.unavailable" + suffix, 1, "(" + error + ")"}};
    Time::SetFixedFrameTime(Time::kDefaultFixedFrameTime);
    Time::Reset();
    const Board board = MakeBoard(ballCount);
    const int frames = std::max(10, 30000 / (ballCount + 300));
    double ours = 0;
    double bare = 0;
    int drawCalls = 0;
    double differing = 1;
    {
        LayerFrame layer(*device, board);
        BareFrame plain(*device, board);
        for (int i = 0; i < kWarmFrames; ++i) {
            layer.Run();
            plain.Run();
        }
        for (int round = 0; round < kRounds; ++round) {
            ours = BestFrameMs(layer, frames, ours);
            bare = BestFrameMs(plain, frames, bare);
        }
        layer.Run();
        drawCalls = layer.DrawCalls();
        const PixelImage ourPicture = device->ReadPixels();
        plain.Run();
        differing = DifferingShare(ourPicture, device->ReadPixels());
    }
    return {
        {"render.frame_ms" + suffix, ours, "ms"},
        {"render.overhead_vs_sdl" + suffix, bare > 0 ? ours / bare : 0, "x"},
        {"render.sdl_frame_ms" + suffix, bare, "ms"},
        {"render.draw_calls" + suffix, static_cast<double>(drawCalls), "calls"},
        {"render.pixels_unlike_sdl" + suffix, differing * 100, "%"},
    };
}

}  // namespace

std::vector<BenchFigure> RenderBench() {
    std::vector<BenchFigure> figures;
    for (int balls : {300, 1000, 3000}) {
        for (BenchFigure& figure : RunRender(balls)) figures.push_back(std::move(figure));
    }
    return figures;
}

}  // namespace Bench

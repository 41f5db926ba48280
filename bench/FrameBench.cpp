// frame100, frame1000 and frame3000: whole frames of the real play scene on the software renderer at
// 540 x 960 with that many balls in flight, beside a bare SDL loop drawing the same picture.
#include <SDL.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "AllocationCounter.h"
#include "BenchFigure.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/physics/PhysicsWorld2D.h"
#include "platform/render/FontLibrary.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderSystem.h"
#include "scenes/HeadlessGame.h"
#include "shooting/CanonView.h"

namespace Bench {

namespace {

using Clock = std::chrono::steady_clock;
using namespace Tolvaris::GameComponents;
using Platform::NativeDrawCall;

// Plays the real scene on an offscreen device and times each engine step, then records the SDL
// calls of one more step and times a bare replay of them on the same renderer. RunFrames prepares
// a temporary data folder, calls PlayFrames and turns the FrameTimes it fills into figures.
// BallFeeder refills the field before each of the spread and timed steps. The last replay is
// compared with the recorded frame by pixels, which shows whether both sides drew the same
// picture.
constexpr int kWidth = 540;
constexpr int kHeight = 960;
// Counted from 1, while the game's options count from 0, so level 100 is passed as index 99.
constexpr int kLevel = 100;
// Frames that spread the balls over the field before any is timed.
constexpr int kSpreadFrames = 120;
// Also the number of bare replays, so both sides' percentiles rest on equally many samples.
constexpr int kTimedFrames = 240;

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Balls the catcher took are fired again from the cannon, in a fan, so that the count holds.
class BallFeeder {
public:
    BallFeeder(CanonView::CanonView& cannon, int balls) : _cannon(cannon), _balls(balls) {}

    // Shoots only the missing balls: with 100 wanted and 97 active, three are fired. The active
    // count is read once, at the start of the loop.
    void TopUp() {
        std::uniform_real_distribution<float> angle(-70, 70);
        for (int active = _cannon.ActiveBallCount(); active < _balls; ++active) {
            BallView::BallView* ball = _cannon.BallPool().GetObj(_cannon.ballView, _cannon.ballStore.Get());
            // Without a ball from the pool the top-up ends for this frame, and the next call tries
            // again. The average of balls in flight then shows the shortfall.
            if (!ball) return;
            const Platform::Vector2 from = _cannon.ShootPoint();
            const float radians = angle(_random) * Platform::Mathf::kDeg2Rad;
            // The angle is measured from straight up, so the sine goes to x: 0 degrees gives (0,
            // 1), 70 degrees about (0.94, 0.34).
            ball->Shoot({from.x, from.y, 0}, {std::sin(radians), std::cos(radians)});
        }
    }

private:
    CanonView::CanonView& _cannon;
    int _balls;
    // The fixed seed repeats the same sequence of angles in each run, and the engine is kept
    // between calls so that frames don't repeat one fan.
    std::mt19937 _random{20240611};
};

// The render system's drawing alone, timed, with the heap allocations it makes, while on (their
// call stacks with BRICKVOLLEY_TRACE_ALLOCATIONS set).
class DrawMeter : public Platform::EngineSystem {
public:
    // The times have their room up front: the meter's own list must not count as the drawing's.
    explicit DrawMeter(Platform::RenderSystem& render) : _render(render) { times.reserve(kTimedFrames); }

    void Draw() override {
        if (!_on) {
            _render.Draw();
            return;
        }
        const uint64_t allocations = AllocationCounter::Total();
        AllocationCounter::SetTracing(true);
        const Clock::time_point start = Clock::now();
        _render.Draw();
        times.push_back(Milliseconds(Clock::now() - start));
        AllocationCounter::SetTracing(false);
        this->allocations += AllocationCounter::Total() - allocations;
    }
    void SetOn(bool on) { _on = on; }

    std::vector<double> times;  // ms per timed frame
    uint64_t allocations = 0;   // over the timed frames

private:
    Platform::RenderSystem& _render;
    bool _on = false;
};

// The recorded calls with their SDL arguments made up front, replayed with nothing else.
class BareFrame {
public:
    // Does the conversion to SDL types here so that Draw's time holds little but SDL calls.
    // Textures are only pointed to, so the device that made them must outlive this object.
    explicit BareFrame(const std::vector<NativeDrawCall>& calls) {
        for (const NativeDrawCall& call : calls) {
            Call bare;
            bare.source = call;
            bare.src = {call.src.x, call.src.y, call.src.w, call.src.h};
            bare.dst = {call.dst.x, call.dst.y, call.dst.w, call.dst.h};
            // Eight floats make one vertex: position, four colour channels, texture coordinates.
            // An incomplete group at the end is left out, so 20 floats give two vertices.
            for (size_t i = 0; i + 8 <= call.vertices.size(); i += 8) {
                const float* v = &call.vertices[i];
                bare.vertices.push_back({{v[0], v[1]},
                                         {static_cast<Uint8>(v[2]), static_cast<Uint8>(v[3]), static_cast<Uint8>(v[4]),
                                          static_cast<Uint8>(v[5])},
                                         {v[6], v[7]}});
            }
            _calls.push_back(std::move(bare));
        }
    }

    // Keeps the recorded order: later pictures cover earlier ones, and a clip holds for the calls
    // that follow it.
    void Draw(SDL_Renderer* renderer) const {
        for (const Call& call : _calls) {
            const NativeDrawCall& c = call.source;
            switch (c.kind) {
                case NativeDrawCall::Kind::Clear:
                    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
                    SDL_SetRenderDrawColor(renderer, c.rgba[0], c.rgba[1], c.rgba[2], 255);
                    SDL_RenderClear(renderer);
                    break;
                case NativeDrawCall::Kind::Copy:
                    // Tint and alpha stay set on the texture, so each copy sets them again;
                    // otherwise a texture used twice would keep the previous tint.
                    SDL_SetTextureColorMod(c.texture, c.rgba[0], c.rgba[1], c.rgba[2]);
                    SDL_SetTextureAlphaMod(c.texture, c.rgba[3]);
                    if (c.flip == SDL_FLIP_NONE) SDL_RenderCopy(renderer, c.texture, c.wholeSource ? nullptr : &call.src, &call.dst);
                    else
                        SDL_RenderCopyEx(renderer, c.texture, c.wholeSource ? nullptr : &call.src, &call.dst, 0, nullptr,
                                         static_cast<SDL_RendererFlip>(c.flip));
                    break;
                case NativeDrawCall::Kind::Fill:
                    SDL_SetRenderDrawBlendMode(renderer, c.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
                    SDL_SetRenderDrawColor(renderer, c.rgba[0], c.rgba[1], c.rgba[2], c.rgba[3]);
                    SDL_RenderFillRect(renderer, &call.dst);
                    break;
                case NativeDrawCall::Kind::Geometry:
                    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
                    // Without indices SDL takes the vertices in order, three to a triangle.
                    SDL_RenderGeometry(renderer, c.texture, call.vertices.data(), static_cast<int>(call.vertices.size()),
                                       c.indices.empty() ? nullptr : c.indices.data(), static_cast<int>(c.indices.size()));
                    break;
                case NativeDrawCall::Kind::Clip:
                    // A negative width means no clipping, and null lifts the clip.
                    SDL_RenderSetClipRect(renderer, c.dst.w < 0 ? nullptr : &call.dst);
                    break;
            }
        }
        // SDL may queue draw commands; flushing makes their work fall inside the caller's timed
        // stretch.
        SDL_RenderFlush(renderer);
    }

private:
    struct Call {
        NativeDrawCall source;
        SDL_Rect src{};
        SDL_Rect dst{};
        std::vector<SDL_Vertex> vertices;
    };
    std::vector<Call> _calls;
};

// Takes the values by copy because sorting reorders them. No values give 0.
double Percentile(std::vector<double> values, double share) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    // Nearest rank, counted from 1 and then shifted to an index: of 240 values, 0.5 picks index
    // 119 and 0.99 picks ceil(237.6) - 1 = 237. The share must be above 0.
    const size_t index = std::min(values.size() - 1, static_cast<size_t>(std::ceil(share * values.size())) - 1);
    return values[index];
}

// The share of pixels that differ visibly between two pictures of the same size.
double DifferingShare(const Platform::PixelImage& a, const Platform::PixelImage& b) {
    // Pictures that can't be compared count as wholly different, which also keeps the count
    // divided by below from being 0.
    if (a.Width() != b.Width() || a.Height() != b.Height() || a.Empty()) return 1;
    const size_t count = static_cast<size_t>(a.Width()) * a.Height();
    size_t differing = 0;
    for (size_t i = 0; i < count * 4; i += 4) {
        for (size_t c = 0; c < 3; ++c) {
            // A gap of 8 in a channel still passes and 9 doesn't. The first such channel settles
            // the pixel, so it is counted once; alpha is not looked at.
            if (std::abs(a.Data()[i + c] - b.Data()[i + c]) > 8) {
                ++differing;
                break;
            }
        }
    }
    return static_cast<double>(differing) / static_cast<double>(count);
}

size_t ExactlyDiffering(const Platform::PixelImage& a, const Platform::PixelImage& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return static_cast<size_t>(std::max(a.Width() * a.Height(), 1));
    size_t differing = 0;
    const size_t count = static_cast<size_t>(a.Width()) * a.Height();
    for (size_t i = 0; i < count; ++i) differing += std::memcmp(a.Data() + 4 * i, b.Data() + 4 * i, 4) != 0;
    return differing;
}

struct FrameTimes {
    std::vector<double> game;  // ms per whole frame of the engine
    std::vector<double> bare;  // ms per bare SDL frame
    std::vector<double> draw;  // ms per frame in the render system alone
    std::vector<double> rest;  // ms per frame beside it: physics and the game's updates
    std::vector<double> box2d; // ms per frame in Box2D's own step (one step a frame here)
    double drawAllocations = 0;  // heap allocations per timed frame while drawing
    double ballsInFlight = 0;  // on average over the timed frames
    double uploads = 0;        // textures made per timed frame
    int cachedTextures = 0;
    int drawCalls = 0;
    double differing = 1;
    size_t unlikeOneByOne = 0;  // pixels of the frame that differ at all from its copy-by-copy drawing
};

bool PlayFrames(int balls, const std::filesystem::path& data, FrameTimes& times, std::string& error) {
    std::unique_ptr<Platform::RenderDevice> device = Platform::RenderDevice::CreateOffscreen(kWidth, kHeight, &error);
    if (!device) return false;
    BrickVolley::GameAssets assets(BrickVolley::GameAssets::DefaultFolder());
    BrickVolley::HeadlessGame::Options options;
    options.levelIndex = kLevel - 1;
    options.dataFolder = data;
    BrickVolley::HeadlessGame game(assets, options);
    Platform::RenderSystem render(*device);
    DrawMeter meter(render);
    game.Engine().AddSystem(meter);
    const bool started = game.Start(error);
    if (started) {
        CanonView::CanonView& cannon = *game.Scene().field.canonView;
        BallFeeder feeder(cannon, balls);
        for (int i = 0; i < kSpreadFrames; ++i) {
            feeder.TopUp();
            game.Step();
        }
        int uploads = 0;
        meter.SetOn(true);
        for (int i = 0; i < kTimedFrames; ++i) {
            feeder.TopUp();
            const Clock::time_point start = Clock::now();
            game.Step();
            times.game.push_back(Milliseconds(Clock::now() - start));
            if (Platform::PhysicsWorld2D* world = game.Engine().ActiveScene().FindExtension<Platform::PhysicsWorld2D>())
                times.box2d.push_back(world->Box2DWorld().GetProfile().step);
            times.ballsInFlight += cannon.ActiveBallCount();
            uploads += device->Stats().textureUploads;
        }
        meter.SetOn(false);
        times.draw = meter.times;
        for (size_t i = 0; i < times.draw.size() && i < times.game.size(); ++i) times.rest.push_back(times.game[i] - times.draw[i]);
        times.drawAllocations = static_cast<double>(meter.allocations) / kTimedFrames;
        times.ballsInFlight /= kTimedFrames;
        times.uploads = static_cast<double>(uploads) / kTimedFrames;
        times.cachedTextures = device->Stats().cachedTextures;
        // The bare loop draws the frame as it comes, one copy per sprite; the render system's
        // own picture of the same frame must not differ from it by a single pixel.
        std::vector<NativeDrawCall> calls;
        device->SetShortcuts(false);
        device->RecordCalls(&calls);
        game.Step();
        device->RecordCalls(nullptr);
        device->SetShortcuts(true);
        times.drawCalls = device->Stats().drawCalls;
        const Platform::PixelImage oneByOne = device->ReadPixels();
        render.Draw();
        const Platform::PixelImage ours = device->ReadPixels();
        times.unlikeOneByOne = ExactlyDiffering(ours, oneByOne);
        const BareFrame bare(calls);
        for (int i = 0; i < kTimedFrames; ++i) {
            const Clock::time_point start = Clock::now();
            bare.Draw(device->NativeRenderer());
            times.bare.push_back(Milliseconds(Clock::now() - start));
        }
        times.differing = DifferingShare(ours, device->ReadPixels());
    }
    game.Engine().RemoveSystem(meter);
    return started;
}

std::vector<BenchFigure> RunFrames(int balls) {
    const std::string name = "frame" + std::to_string(balls);
    const bool logWasOn = Platform::Log::IsEnabled();
    Platform::Log::SetEnabled(false);
    std::random_device random;
    const auto data = std::filesystem::temp_directory_path() / ("brickvolley-bench-" + std::to_string(random()));
    std::filesystem::create_directories(data);
    FrameTimes times;
    std::string error;
    const bool played = PlayFrames(balls, data, times, error);
    std::error_code ignored;
    std::filesystem::remove_all(data, ignored);
    Platform::Log::SetEnabled(logWasOn);
    if (!played) return {{name + ".unavailable", 1, "(" + error + ")"}};
    const double median = Percentile(times.game, 0.5);
    const double bareMedian = Percentile(times.bare, 0.5);
    const double drawMedian = Percentile(times.draw, 0.5);
    const double box2dMedian = Percentile(times.box2d, 0.5);
    std::vector<BenchFigure> figures = {
        {name + ".median_ms", median, "ms"},
        {name + ".p99_ms", Percentile(times.game, 0.99), "ms"},
        {name + ".sdl_median_ms", bareMedian, "ms"},
        {name + ".sdl_p99_ms", Percentile(times.bare, 0.99), "ms"},
        {name + ".overhead_vs_sdl", bareMedian > 0 ? median / bareMedian : 0, "x"},
        {name + ".balls_in_flight", times.ballsInFlight, "balls"},
        {name + ".texture_uploads_per_frame", times.uploads, "uploads"},
        {name + ".cached_textures", static_cast<double>(times.cachedTextures), "textures"},
        {name + ".draw_calls", static_cast<double>(times.drawCalls), "calls"},
        {name + ".pixels_unlike_sdl", times.differing * 100, "%"},
        {name + ".pixels_unlike_copy_by_copy", static_cast<double>(times.unlikeOneByOne), "pixels"},
        // The frame in two: the render system's drawing, and the rest (physics, the game's updates).
        {name + ".draw_median_ms", drawMedian, "ms"},
        {name + ".draw_overhead_vs_sdl", bareMedian > 0 ? drawMedian / bareMedian : 0, "x"},
        {name + ".beside_drawing_median_ms", Percentile(times.rest, 0.5), "ms"},
        // Box2D's own step, as Box2D times it, and the bare loop with that step beside it: the
        // least overhead_vs_sdl can be while the frame steps the physics.
        {name + ".box2d_step_median_ms", box2dMedian, "ms"},
        {name + ".sdl_plus_box2d_vs_sdl", bareMedian > 0 ? (bareMedian + box2dMedian) / bareMedian : 0, "x"},
    };
    if (AllocationCounter::IsAvailable())
        figures.push_back({name + ".draw_allocations_per_frame", times.drawAllocations, "allocations"});
    return figures;
}

}  // namespace

std::vector<BenchFigure> Frame100Bench() {
    std::vector<BenchFigure> figures = RunFrames(100);
    // Closed only after the run's scene and device are destroyed.
    Platform::FontLibrary::Shutdown();
    return figures;
}

std::vector<BenchFigure> Frame1000Bench() {
    std::vector<BenchFigure> figures = RunFrames(1000);
    Platform::FontLibrary::Shutdown();
    return figures;
}

std::vector<BenchFigure> Frame3000Bench() {
    std::vector<BenchFigure> figures = RunFrames(3000);
    Platform::FontLibrary::Shutdown();
    return figures;
}

}  // namespace Bench

// session: whole turns of normal levels played by the aim bot in the real play scene, per wall second.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

#include "BenchFigure.h"
#include "platform/core/Log.h"
#include "scenes/GameBot.h"
#include "scenes/HeadlessGame.h"

namespace Bench {

namespace {

using Clock = std::chrono::steady_clock;
using BrickVolley::GameOutcome;

// Levels from the start, the middle and the end of the game.
constexpr int kLevels[] = {1, 10, 30, 60, 90, 112};

// Holds one level's tally or the sum over the levels. A level that didn't start stays all zeros
// and adds nothing to the sum.
struct Played {
    int turns = 0;
    int frames = 0;
    double seconds = 0;
};

// Times the turns alone: building and starting the game lie before the clock, while the bot's
// choice of aim counts.
Played PlayLevel(BrickVolley::GameAssets& assets, int level, const std::filesystem::path& data) {
    BrickVolley::HeadlessGame::Options options;
    options.levelIndex = level - 1;
    options.dataFolder = data;
    BrickVolley::HeadlessGame game(assets, options);
    std::string error;
    Played played;
    if (!game.Start(error)) return played;
    BrickVolley::AimBot bot;
    const auto start = Clock::now();
    // The cap of 60 turns ends a level that the bot neither wins nor loses.
    while (game.Outcome() == GameOutcome::Running && game.Turns() < 60) {
        played.frames += game.PlayTurn(bot.ChooseAim(game)).frames;
        ++played.turns;
    }
    played.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return played;
}

}  // namespace

// Sums turns, frames and seconds first and divides once, so slow levels weigh more: 10 turns in 1
// s and 10 in 4 s give 20 / 5 = 4 turns/s, not the 6.25 that averaging both rates would give.
std::vector<BenchFigure> SessionBench() {
    const bool logWasOn = Platform::Log::IsEnabled();
    Platform::Log::SetEnabled(false);
    std::random_device device;
    const auto data = std::filesystem::temp_directory_path() / ("brickvolley-bench-" + std::to_string(device()));
    std::filesystem::create_directories(data);
    Played total;
    {
        // Loaded once for all levels, outside the timed part, and released by this block before
        // the data folder is removed.
        BrickVolley::GameAssets assets(BrickVolley::GameAssets::DefaultFolder());
        for (const int level : kLevels) {
            const Played played = PlayLevel(assets, level, data);
            total.turns += played.turns;
            total.frames += played.frames;
            total.seconds += played.seconds;
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(data, ignored);
    Platform::Log::SetEnabled(logWasOn);
    // If no level started, the rates come out as 0 instead of 0 / 0.
    const double seconds = std::max(total.seconds, 1e-9);
    return {
        {"session.turns_per_second", total.turns / seconds, "turns/s"},
        {"session.frames_per_second", total.frames / seconds, "frames/s"},
        {"session.turns_played", static_cast<double>(total.turns), "turns"},
    };
}

}  // namespace Bench

// The demo run.
#include "app/DemoRun.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>
#include <system_error>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/FontLibrary.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderSystem.h"
#include "scenes/GameBot.h"
#include "scenes/HeadlessGame.h"

namespace BrickVolley {

namespace {
// Ends a game the bot neither wins nor loses; its summary then says "stopped".
constexpr int kMaxTurns = 60;

// The player's next level, read from their data without changing it.
int NextLevel(const std::filesystem::path& playerData) {
    // Set before the assets are made, so that the level results are looked up in the player's
    // folder.
    Platform::Application::SetPersistentDataPath(playerData);
    GameAssets assets(GameAssets::DefaultFolder());
    const GameValues& values = assets.Game();
    // Indices count from 0: with index 4 as the biggest passed, next is 5, which the summary shows
    // as level 6. Without level results the demo starts at index 0.
    int next = values.levelResults ? values.levelResults->BiggestLevelIndexPassed() + 1 : 0;
    // With 10 maps and index 9 passed, next would be 10 and is held at 9. The inner max keeps the
    // upper bound at 0 when there are no maps, since std::clamp needs bounds in order.
    return std::clamp(next, 0, std::max(0, assets.Maps().MapCount() - 1));
}
}  // namespace

int RunDemo(const RunOptions& options) {
    const std::filesystem::path playerData = ResolveDataDir(options.dataDir);
    const bool logWasOn = Platform::Log::IsEnabled();
    // Off before the player's data is read, and put back to its earlier state at the end.
    Platform::Log::SetEnabled(false);
    const int level = NextLevel(playerData);

    std::random_device device;
    // The random suffix keeps demos running at the same time out of each other's folder.
    const auto scratch = std::filesystem::temp_directory_path() / ("brickvolley-demo-" + std::to_string(device()));
    std::filesystem::create_directories(scratch);
    int status = 0;
    {
        std::string error;
        // A null surface does not stop the demo: the game is played and summed up, and only the
        // picture is left out.
        std::unique_ptr<Platform::RenderDevice> surface = Platform::RenderDevice::CreateOffscreen(540, 960, &error);
        GameAssets assets(GameAssets::DefaultFolder());
        HeadlessGame::Options gameOptions;
        gameOptions.levelIndex = level;
        // Without --seed the demo uses 1, not the clock; the bot gets the same seed.
        gameOptions.seed = options.seed.value_or(1);
        gameOptions.dataFolder = scratch;
        // Declared before the game so that it is destroyed after it, as the game's engine is given
        // a reference to it.
        std::optional<Platform::RenderSystem> render;
        HeadlessGame game(assets, gameOptions);
        if (surface) {
            render.emplace(*surface);
            game.Engine().AddSystem(*render);
        }
        if (!game.Start(error)) {
            std::fprintf(stderr, "brickvolley: the demo cannot start: %s\n", error.c_str());
            status = 1;
        } else {
            std::unique_ptr<GameBot> bot = GameBot::Create("search", gameOptions.seed);
            while (game.Outcome() == GameOutcome::Running && game.Turns() < kMaxTurns) game.PlayTurn(bot->ChooseAim(game));
            game.Step(30);  // the last turn's effects settle
            nlohmann::ordered_json summary;
            summary["result"] = game.Outcome() == GameOutcome::Won ? "win" : game.Outcome() == GameOutcome::Lost ? "loss" : "stopped";
            summary["mode"] = "normal";
            summary["level"] = level + 1;
            summary["turns"] = game.Turns();
            summary["score"] = game.Score();
            summary["stars"] = game.Stars();
            summary["balls"] = game.Balls();
            summary["seed"] = gameOptions.seed;
            std::printf("%s\n", summary.dump().c_str());
            const std::filesystem::path frame = playerData / "demo-last-frame.png";
            // A frame that cannot be saved is reported on standard error but leaves the status at
            // 0.
            if (render && render->SaveScreenshot(frame, &error)) std::printf("brickvolley: demo frame written to %s\n", frame.c_str());
            else std::fprintf(stderr, "brickvolley: no demo frame: %s\n", render ? error.c_str() : "no offscreen surface");
        }
        if (render) game.Engine().RemoveSystem(*render);
    }
    // Comes after the block above, whose end has already destroyed the game, the renderer and the
    // surface.
    Platform::FontLibrary::Shutdown();
    std::error_code ignored;
    // The error_code overload does not throw on a file system error, so a folder that cannot be
    // removed does not change the demo's result.
    std::filesystem::remove_all(scratch, ignored);
    Platform::Log::SetEnabled(logWasOn);
    return status;
}

}  // namespace BrickVolley

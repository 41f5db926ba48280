// The headless player and the level proof built on it.
#include "app/PlayCommand.h"

#include "app/StallWatch.h"

#include <CLI/CLI.hpp>
#include <climits>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>
#include <random>
#include <system_error>
#include <vector>

#include "app/ChildGames.h"
#include "app/NumberOption.h"
#include "data/DataManager.h"
#include "platform/core/Log.h"
#include "platform/io/DataFolderLock.h"
#include "platform/io/Prefs.h"
#include "scenes/GameAssets.h"
#include "scenes/GameBot.h"
#include "scenes/GameModes.h"
#include "scenes/HeadlessGame.h"

namespace BrickVolley {

using Tolvaris::GameComponents::MapGenerator::GameMode;
using Json = nlohmann::ordered_json;

namespace {
// Plays one bot-driven game in this process, or has ChildGames play a set of them to find out
// which levels can be won. RunPlay writes a JSON object per turn and a closing summary;
// RunMapsProve reads result, turns and stars from the summaries it receives, using the same keys.
// Both turn mode names into modes through one table that is loaded on first use. The two Add
// functions declare options and leave the run in chosen, so nothing is played during parsing.
constexpr int kFailed = 1;
constexpr int kUsageError = 2;

// The shipped mode records, read once.
const GameModes& Modes() {
    // Runs once, on the first call. If loading fails, the reason goes to stderr and a
    // default-constructed table serves for the rest of the process, with no second attempt.
    static const GameModes modes = [] {
        std::string error;
        std::optional<GameModes> loaded = GameModes::Load(GameAssets::DefaultFolder() / "config" / "modes.json", error);
        if (!loaded) std::fprintf(stderr, "brickvolley: %s\n", error.c_str());
        return loaded ? std::move(*loaded) : GameModes();
    }();
    return modes;
}

// Yields nothing for an unknown name, which callers must test before using the mode.
std::optional<GameMode> ModeOf(const std::string& name) {
    if (const auto* record = Modes().FindByName(name)) return record->mode;
    return std::nullopt;
}

// A command-line check that the text names a mode.
std::string CheckModeName(const std::string& name) {
    // CLI11 takes an empty string as accepted and any other text as the error to show.
    return ModeOf(name) ? std::string() : "'" + name + "' is not a mode (" + Modes().Names(", ") + ")";
}

// A folder of its own for one game's saved data, removed afterwards.
class ScratchFolder {
public:
    // Draws random numbers until a name is unused, so that games running side by side don't share
    // saved data.
    ScratchFolder() {
        std::random_device device;
        const auto base = std::filesystem::temp_directory_path();
        do {
            _path = base / ("brickvolley-play-" + std::to_string(device()));
        } while (std::filesystem::exists(_path));
        std::filesystem::create_directories(_path);
    }
    ~ScratchFolder() {
        // The error_code overload keeps a failed removal from throwing out of the destructor; the
        // folder is then simply left behind.
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

// Widens to double before rounding, so the JSON shows 12.3 and not the long digits of the nearest
// float. For 12.34: 123.4 rounds to 123, then gives 12.3.
double OneDecimal(float value) { return std::round(static_cast<double>(value) * 10) / 10; }

const char* ResultName(GameOutcome outcome) {
    switch (outcome) {
        case GameOutcome::Won: return "win";
        case GameOutcome::Lost: return "loss";
        case GameOutcome::Running: break;
    }
    // Reached for a game that is still running, which is how one ends at the turn limit.
    return "stopped";
}
}  // namespace

int RunPlay(const PlayOptions& options, std::ostream& out, std::ostream& err) {
    const std::optional<GameMode> mode = ModeOf(options.mode);
    std::unique_ptr<GameBot> bot = GameBot::Create(options.bot, options.seed);
    // The options may come from a caller that skipped the command-line checks, so they are tested
    // again before the log or any folder is touched.
    if (!mode || !bot || options.maxTurns < 1) {
        err << "brickvolley play: --mode is " << Modes().Names(", ") << ", --bot is aim, random or search, "
               "--max-turns at least 1\n";
        return kUsageError;
    }
    // The game's own log lines would drown the turn lines.
    const bool logWasOn = Platform::Log::IsEnabled();
    Platform::Log::SetEnabled(false);
    // Declared outside the game's block so that the temporary folder outlives the game and
    // whatever it saves on the way out.
    std::optional<ScratchFolder> scratch;
    std::filesystem::path data = options.dataDir;
    if (data.empty()) data = scratch.emplace().Path();
    std::error_code code;
    std::filesystem::create_directories(data, code);
    // The player's own folder may be open in the game: one game per folder.
    Platform::DataFolderLock::Result folder;
    // A scratch folder has a fresh name and needs no lock. The result is kept at function level,
    // so it lasts until the save problems have been read.
    if (!options.dataDir.empty()) {
        folder = Platform::DataFolderLock::Acquire(data);
        if (folder.status == Platform::DataFolderLock::Status::Taken) {
            err << "brickvolley play: another game is using the data folder " << data.string() << "\n";
            // This early return has to restore the log itself, as nothing does so automatically.
            Platform::Log::SetEnabled(logWasOn);
            return kFailed;
        }
    }

    int status = 0;
    {
        // The enclosing block ends the lives of game and assets before the save problems are
        // collected below; reading those earlier would miss a failure during shutdown.
        GameAssets assets(GameAssets::DefaultFolder());
        HeadlessGame::Options gameOptions;
        gameOptions.mode = *mode;
        // Levels count from 1 on the command line and from 0 in the game: --level 1 is index 0.
        gameOptions.levelIndex = options.level - 1;
        gameOptions.seed = options.seed;
        gameOptions.dataFolder = data;
        HeadlessGame game(assets, gameOptions);
        std::string error;
        if (!game.Start(error)) {
            err << "brickvolley play: " << error << "\n";
            status = kFailed;
        } else {
            StallWatch stall;
            bool stalled = false;
            // Ends on a win or loss, at the turn limit, or once the stall watch reports that play
            // is going nowhere.
            while (game.Outcome() == GameOutcome::Running && game.Turns() < options.maxTurns && !stalled) {
                const float aim = bot->ChooseAim(game);
                const TurnReport report = game.PlayTurn(aim);
                // Built after the shot, so score, balls and bottomSpace describe the state the
                // turn left behind.
                Json line;
                line["turn"] = game.Turns();
                line["angle"] = OneDecimal(game.AngleOf(aim));
                line["destroyed"] = report.destroyed;
                line["score"] = game.Score();
                line["balls"] = game.Balls();
                line["bottomSpace"] = game.BottomSpace();
                out << line.dump() << "\n";
                // A change in any of these four values counts as progress; a bot repeating a
                // useless shot would otherwise run on to the turn limit.
                stalled = stall.Observe({game.Score(), game.Balls(), game.RemainingHealth(), game.BottomSpace()});
            }
            if (stalled) {
                err << "brickvolley play: " << StallWatch::kDefaultLimit << " turns in a row changed nothing (up to turn "
                    << game.Turns() << ")\n";
                // The run fails, but the summary is still written, so a reader of the output gets
                // a result for this game too.
                status = kFailed;
            }
            game.LogResult();
            Json summary;
            // A stall takes precedence over the outcome, which would otherwise read "stopped". A
            // loss or a stop at the turn limit leaves the status at 0; the result field tells them
            // apart.
            summary["result"] = stalled ? "stalled" : ResultName(game.Outcome());
            summary["mode"] = options.mode;
            summary["level"] = options.level;
            summary["turns"] = game.Turns();
            summary["score"] = game.Score();
            summary["stars"] = game.Stars();
            summary["balls"] = game.Balls();
            summary["seed"] = options.seed;
            out << summary.dump() << std::endl;
        }
    }
    // The game saved at its end, as it quit: a save that failed is no success.
    std::vector<std::string> problems = Packs::DataManager::DataManager::LastSaveProblems();
    if (std::string prefs = Platform::Prefs::LastSaveProblem(); !prefs.empty()) problems.push_back(std::move(prefs));
    for (const std::string& problem : problems) err << "brickvolley play: " << problem << "\n";
    // Overrides the status even for a game that was won.
    if (!problems.empty()) status = kFailed;
    Platform::Log::SetEnabled(logWasOn);
    return status;
}

namespace {

struct ProveOptions {
    std::string mode = "normal";  // normal or ball100: whose maps are proved
    int seeds = 3;        // tried per level until one wins
    int maxTurns = 60;
    int jobs = 0;         // games at once; the machine's cores when 0
    int first = 1;        // levels first..last
    int last = 0;         // every level when 0
};

// A level is settled once won is set or seedsTried reaches the seed limit; printReady relies on
// exactly this.
struct LevelProof {
    int seedsTried = 0;
    Json won;   // the winning game's summary
    Json best;  // the best game that did not win
};

int RunMapsProve(const ProveOptions& options, std::ostream& out, std::ostream& err) {
    const std::optional<GameMode> mode = ModeOf(options.mode);
    int levels = 0;
    // Separates a mode without maps from one whose map set is empty; the latter is refused by the
    // range check instead.
    bool hasMaps = false;
    if (mode) {
        Platform::Log::SetEnabled(false);
        GameAssets assets(GameAssets::DefaultFolder());
        if (const auto* maps = assets.MapsFor(*mode)) {
            levels = maps->MapCount();
            hasMaps = true;
        }
    }
    if (!hasMaps) {
        err << "brickvolley maps prove: --mode is a mode played on maps (normal or ball100)\n";
        return kUsageError;
    }
    // Anything past the final map is cut back: --last 500 with 120 maps proves up to 120.
    const int last = options.last > 0 ? std::min(options.last, levels) : levels;
    if (options.first < 1 || options.first > last || options.seeds < 1 || options.maxTurns < 1) {
        err << "brickvolley maps prove: levels 1 to " << levels << ", --seeds and --max-turns at least 1\n";
        return kUsageError;
    }
    // Every level's first seed runs at once; a level's next seed only after a loss.
    ChildGames games(options.mode, options.maxTurns, options.jobs);
    // Level numbers index this directly, so slot 0 is never used.
    std::vector<LevelProof> proofs(last + 1);
    for (int level = options.first; level <= last; ++level) games.Add({level, "search", 1});
    int next = options.first;  // the next level to print, in order
    int failed = 0;
    // Writes settled levels in ascending order and returns at the first unsettled one. next keeps
    // its place between calls, so no level is printed or counted as failed twice.
    auto printReady = [&] {
        for (; next <= last; ++next) {
            const LevelProof& proof = proofs[next];
            // No win yet and seeds left to try: a further game for this level is still due.
            if (proof.won.is_null() && proof.seedsTried < options.seeds) return;
            char line[200];
            if (!proof.won.is_null()) {
                std::snprintf(line, sizeof line, "level %3d: won   turns %3d  stars %d  seeds tried %d", next,
                              proof.won.value("turns", 0), proof.won.value("stars", 0), proof.seedsTried);
            } else {
                ++failed;
                const Json& best = proof.best;
                std::snprintf(line, sizeof line, "level %3d: NOT WON in %d seeds (best: %s after %d turns)", next,
                              proof.seedsTried, best.is_null() ? "no game" : best.value("result", "?").c_str(),
                              best.is_null() ? 0 : best.value("turns", 0));
            }
            out << line << std::endl;
        }
    };
    std::string error;
    const bool played = games.Run(
        [&](const ChildGameRequest& request, const Json& summary) {
            LevelProof& proof = proofs[request.level];
            ++proof.seedsTried;
            if (summary.value("result", "") == "win") {
                proof.won = summary;
            } else {
                // The best losing game is the one that lasted longest. The strict comparison keeps
                // the earlier seed on a tie: losses after 12, 30 and 30 turns keep the second.
                if (proof.best.is_null() || summary.value("turns", 0) > proof.best.value("turns", 0)) proof.best = summary;
                // Queues from inside the callback while Run is still working. With 3 seeds, losses
                // on seeds 1 and 2 add seeds 2 and 3, and a loss on seed 3 adds nothing, which
                // settles the level.
                if (proof.seedsTried < options.seeds) games.Add({request.level, "search", request.seed + 1});
            }
            printReady();
        },
        error);
    if (!played) {
        err << "brickvolley maps prove: " << error << "\n";
        return kFailed;
    }
    // One level without a win is enough for a failing exit status, although every game ran.
    return failed > 0 ? kFailed : 0;
}
}  // namespace

void AddPlayCommand(CLI::App& app, ToolAction& chosen) {
    // Held by the callback and by the stored action, so the values outlive this function.
    auto options = std::make_shared<PlayOptions>();
    CLI::App* play = app.add_subcommand("play", "Play one game headless with a bot: a JSON line per turn, then a summary");
    play->add_option("--mode", options->mode, "normal, classic or ball100")->check(CheckModeName);
    play->add_option("--level", options->level, "The level to play, from 1")->check(WholeNumber(1, INT_MAX));
    play->add_option("--bot", options->bot, "aim, random or search")->check(CLI::IsMember({"aim", "random", "search"}));
    play->add_option("--max-turns", options->maxTurns, "Stop after this many turns")->check(WholeNumber(1, kMaxTurns));
    // The type is spelled out because 0 and UINT64_MAX have different types and T could not be
    // deduced.
    play->add_option("--seed", options->seed, "Seed of the game and the bot")->check(WholeNumber<uint64_t>(0, UINT64_MAX));
    play->add_option("--data-dir", options->dataDir, "Folder for the game's saved data (a temporary one when absent)");
    play->callback([&chosen, options] { chosen = [options] { return RunPlay(*options, std::cout, std::cerr); }; });
}

void AddMapsProveCommand(CLI::App& app, ToolAction& chosen) {
    auto options = std::make_shared<ProveOptions>();
    CLI::App* maps = &SubcommandGroup(app, "maps", "Check, show and inspect level map texts");
    CLI::App* prove = maps->add_subcommand("prove", "The search bot plays every level of a mode; one line per level");
    // Accepts any known mode; one without maps gets through here and is refused by RunMapsProve
    // with status 2.
    prove->add_option("--mode", options->mode, "normal (the levels) or ball100 (the hundred-ball boards)")
        ->check(CheckModeName);
    prove->add_option("--seeds", options->seeds, "Seeds tried per level until one wins")->check(WholeNumber(1, kMaxSeeds));
    prove->add_option("--max-turns", options->maxTurns, "Turns per game")->check(WholeNumber(1, kMaxTurns));
    prove->add_option("--jobs", options->jobs, "Games at once (the cores when absent)")->check(WholeNumber(1, kMaxJobs));
    prove->add_option("--first", options->first, "First level to play, from 1")->check(WholeNumber(1, INT_MAX));
    prove->add_option("--last", options->last, "Last level to play")->check(WholeNumber(1, INT_MAX));
    // chosen is captured by reference and must still exist when the command line is parsed; the
    // action itself holds its own share of the options.
    prove->callback([&chosen, options] { chosen = [options] { return RunMapsProve(*options, std::cout, std::cerr); }; });
}

}  // namespace BrickVolley

// brickvolley maps curve: every level played by each bot over several seeds, the difficulty curve.
#include "app/MapsCurveCommand.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <vector>

#include "app/ChildGames.h"
#include "app/NumberOption.h"
#include "platform/core/Log.h"
#include "scenes/GameAssets.h"

namespace BrickVolley {

namespace {
// Plays many games through ChildGames and condenses their summaries into text lines: win rates and
// mean turns per level, or median game lengths for the endless mode. RunMapsCurve picks the path
// by mode, checks the options, queues the games and then tallies results in the callback that
// games.Run calls. Tallies live in locals of the running function, shared with the callback by
// reference. AddMapsCurveCommand only parses: it stores the run in chosen for the caller to start
// later.
constexpr int kFailed = 1;
constexpr int kUsageError = 2;
constexpr int kBand = 10;  // a summary line closes every tenth level

// Adds up one bot's games, for a single level or for a whole band. Rate guards against division by
// zero, so a record without games reads as 0.
struct BotRecord {
    int played = 0;
    int won = 0;
    int wonTurns = 0;  // summed over the won games
    double Rate() const { return played ? static_cast<double>(won) / played : 0; }
};

// Counts the maps of the normal mode by loading the assets with logging off. No maps gives 0,
// which makes RunMapsCurve refuse every range as a usage error. The inner block destroys the
// assets before the previous log setting returns.
int LevelCount() {
    const bool logWasOn = Platform::Log::IsEnabled();
    Platform::Log::SetEnabled(false);
    int levels = 0;
    {
        GameAssets assets(GameAssets::DefaultFolder());
        if (const auto* maps = assets.MapsFor(Tolvaris::GameComponents::MapGenerator::GameMode::Normal)) levels = maps->MapCount();
    }
    Platform::Log::SetEnabled(logWasOn);
    return levels;
}

// Expects records in the same order as bots. Mean turns cover won games alone: 3 wins of 4 with
// wonTurns 36 print as 75% and 12.0, and a bot without a win shows 0.0.
std::string LevelLine(int level, const std::vector<std::string>& bots, const std::vector<BotRecord>& records) {
    std::string line;
    char cell[64];
    std::snprintf(cell, sizeof cell, "level %3d:", level);
    line += cell;
    for (size_t b = 0; b < bots.size(); ++b) {
        const BotRecord& r = records[b];
        const double turns = r.won ? static_cast<double>(r.wonTurns) / r.won : 0;
        std::snprintf(cell, sizeof cell, "  %s %3.0f%% turns %4.1f", bots[b].c_str(), 100 * r.Rate(), turns);
        line += cell;
    }
    return line;
}

// An empty list is refused explicitly, because all_of is true for one.
bool BotsKnown(const std::vector<std::string>& bots) {
    return !bots.empty() && std::all_of(bots.begin(), bots.end(), [](const std::string& b) {
        return b == "random" || b == "aim" || b == "search";
    });
}

// Takes the values by copy, so sorting leaves the caller's order alone. An even count averages the
// middle pair: 3, 4, 9, 20 has half = 2 and gives (4 + 9) / 2.0 = 6.5.
double Median(std::vector<int> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t half = values.size() / 2;
    return values.size() % 2 ? values[half] : (values[half - 1] + values[half]) / 2.0;
}

// How long endless games last: the bots' seeds 1..K, a game still running at the turn limit
// counting as lasting that long.
int RunEndlessCurve(const CurveOptions& options, std::ostream& out, std::ostream& err) {
    if (!BotsKnown(options.bots) || options.seeds < 1 || options.maxTurns < 1) {
        err << "brickvolley maps curve: --bots from random, aim and search, --seeds and --max-turns at least 1\n";
        return kUsageError;
    }
    ChildGames games(options.mode, options.maxTurns, options.jobs);
    for (const std::string& bot : options.bots) {
        // The request needs a level even here, so every endless game is queued with level 1; just
        // the bot and the seed vary.
        for (int seed = 1; seed <= options.seeds; ++seed) games.Add({1, bot, static_cast<uint64_t>(seed)});
    }
    std::vector<std::vector<int>> turns(options.bots.size());
    // Counted apart from turns, so that a game without a result doesn't pull the median down as a
    // zero.
    int broken = 0;  // games that gave no summary
    std::string error;
    const bool played = games.Run(
        [&](const ChildGameRequest& request, const nlohmann::ordered_json& summary) {
            const auto bot = std::find(options.bots.begin(), options.bots.end(), request.bot);
            const size_t b = static_cast<size_t>(bot - options.bots.begin());
            if (!summary.is_object()) {
                ++broken;
                return;
            }
            turns[b].push_back(summary.value("turns", 0));
        },
        error);
    if (!played) {
        err << "brickvolley maps curve: " << error << "\n";
        return kFailed;
    }
    for (size_t b = 0; b < options.bots.size(); ++b) {
        const std::vector<int>& lasted = turns[b];
        // A bot with no usable game gets no line; minmax_element would return end iterators here,
        // which must not be dereferenced.
        if (lasted.empty()) continue;
        char line[160];
        const auto [fewest, most] = std::minmax_element(lasted.begin(), lasted.end());
        std::snprintf(line, sizeof line, "endless %-6s median %5.1f turns over %zu seeds (fewest %d, most %d)",
                      options.bots[b].c_str(), Median(lasted), lasted.size(), *fewest, *most);
        out << line << std::endl;
    }
    // The medians from the remaining games are already printed, yet the exit status still tells a
    // script that the figures are incomplete.
    if (broken > 0) {
        err << "brickvolley maps curve: " << broken << " game(s) gave no summary\n";
        return kFailed;
    }
    return 0;
}
}  // namespace

int RunMapsCurve(const CurveOptions& options, std::ostream& out, std::ostream& err) {
    if (options.mode == "classic") return RunEndlessCurve(options, out, err);
    if (options.mode != "normal") {
        err << "brickvolley maps curve: --mode is normal (the levels) or classic (the endless mode)\n";
        return kUsageError;
    }
    const int levels = LevelCount();
    // Clamps the range to the existing maps: with 120 levels, --last 500 becomes 120, and 0 also
    // means 120.
    const int last = options.last > 0 ? std::min(options.last, levels) : levels;
    if (!BotsKnown(options.bots) || options.first < 1 || options.first > last || options.seeds < 1 || options.maxTurns < 1) {
        err << "brickvolley maps curve: levels 1 to " << levels
            << ", --bots from random, aim and search, --seeds and --max-turns at least 1\n";
        return kUsageError;
    }
    const size_t botCount = options.bots.size();
    ChildGames games("normal", options.maxTurns, options.jobs);
    for (int level = options.first; level <= last; ++level) {
        for (const std::string& bot : options.bots) {
            for (int seed = 1; seed <= options.seeds; ++seed) games.Add({level, bot, static_cast<uint64_t>(seed)});
        }
    }
    // Indexed by level number itself, hence last + 1 rows; the rows below first stay unused.
    std::vector<std::vector<BotRecord>> records(last + 1, std::vector<BotRecord>(botCount));
    std::vector<BotRecord> band(botCount);
    int bandFirst = options.first;
    int next = options.first;
    // Prints in level order, whatever order the games finish in. It stops at the first level that
    // still lacks a game and resumes there on the next call, so if level 4 completes before level
    // 3, both lines appear once level 3 is done.
    auto printReady = [&] {
        for (; next <= last; ++next) {
            const std::vector<BotRecord>& level = records[next];
            if (std::any_of(level.begin(), level.end(), [&](const BotRecord& r) { return r.played < options.seeds; })) return;
            out << LevelLine(next, options.bots, level) << std::endl;
            for (size_t b = 0; b < botCount; ++b) {
                band[b].played += level[b].played;
                band[b].won += level[b].won;
                band[b].wonTurns += level[b].wonTurns;
            }
            // Bands end at multiples of ten or at the last level. Levels 5 to 23 give the bands
            // 5-10, 11-20 and 21-23.
            if (next % kBand != 0 && next != last) continue;
            char line[64];
            std::snprintf(line, sizeof line, "levels %3d-%3d:", bandFirst, next);
            std::string text = line;
            for (size_t b = 0; b < botCount; ++b) {
                std::snprintf(line, sizeof line, "  %s %3.0f%%", options.bots[b].c_str(), 100 * band[b].Rate());
                text += line;
            }
            out << text << std::endl;
            // Starts the next band from zero; otherwise its rates would include the levels already
            // summarised.
            band.assign(botCount, BotRecord());
            bandFirst = next + 1;
        }
    };
    std::string error;
    const bool played = games.Run(
        [&](const ChildGameRequest& request, const nlohmann::ordered_json& summary) {
            const size_t b = std::find(options.bots.begin(), options.bots.end(), request.bot) - options.bots.begin();
            BotRecord& record = records[request.level][b];
            // Counts losses and unfinished games too, since printReady waits for played to reach
            // the seed count.
            ++record.played;
            if (summary.value("result", "") == "win") {
                ++record.won;
                record.wonTurns += summary.value("turns", 0);
            }
            printReady();
        },
        error);
    if (!played) {
        err << "brickvolley maps curve: " << error << "\n";
        return kFailed;
    }
    return 0;
}

void AddMapsCurveCommand(CLI::App& app, ToolAction& chosen) {
    // Shared ownership keeps the options alive after this function returns, for both the parse
    // callback and the stored action.
    auto options = std::make_shared<CurveOptions>();
    CLI::App* maps = &SubcommandGroup(app, "maps", "Check, show and inspect level map texts");
    CLI::App* curve = maps->add_subcommand("curve", "Every level played by each bot over several seeds: win rates and turns");
    curve->add_option("--mode", options->mode, "normal (the levels) or classic (the endless mode: median turns per bot)")
        ->check(CLI::IsMember({"normal", "classic"}));
    // Splits "random,aim" at the comma. Names aren't checked while parsing; BotsKnown refuses
    // unknown ones when the command runs.
    curve->add_option("--bots", options->bots, "The bots, from random, aim and search")->delimiter(',');
    curve->add_option("--seeds", options->seeds, "Games per level and bot")->check(WholeNumber(1, kMaxSeeds));
    curve->add_option("--max-turns", options->maxTurns, "Turns per game")->check(WholeNumber(1, kMaxTurns));
    curve->add_option("--jobs", options->jobs, "Games at once (the cores when absent)")->check(WholeNumber(1, kMaxJobs));
    curve->add_option("--first", options->first, "First level to play, from 1")->check(WholeNumber(1, INT_MAX));
    curve->add_option("--last", options->last, "Last level to play")->check(WholeNumber(1, INT_MAX));
    curve->callback([&chosen, options, curve] {
        if (options->mode == "classic") {
            // count tells an option that was typed from one left at its default, so an explicit
            // --seeds 4 stays 4 in classic mode.
            if (curve->count("--seeds") == 0) options->seeds = kEndlessCurveSeeds;
            if (curve->count("--max-turns") == 0) options->maxTurns = kEndlessCurveMaxTurns;
            // The search bot may never lose an endless game: asked for, not played by default.
            if (curve->count("--bots") == 0) options->bots = {"random", "aim"};
        }
        chosen = [options] { return RunMapsCurve(*options, std::cout, std::cerr); };
    });
}

}  // namespace BrickVolley

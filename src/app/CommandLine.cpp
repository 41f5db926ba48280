// Parses the command line and dispatches to the game or a tool command.
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <climits>

#include "services/localize/LanguagesCode.h"

#include "app/BenchCommand.h"
#include "app/DataDumpCommand.h"
#include "app/DataNrbfCommand.h"
#include "app/GameIdentity.h"
#include "app/GameRunner.h"
#include "app/MapsCommand.h"
#include "app/MapsCurveCommand.h"
#include "app/NumberOption.h"
#include "app/PlayCommand.h"
#include "app/RemindersCommand.h"
#include "app/ToolCommand.h"
#include "platform/core/Application.h"

namespace BrickVolley {

namespace {
// Turns the arguments into one exit status. Run options fill a RunOptions, while a tool subcommand
// leaves an action in `chosen`; once parsing has succeeded, that action runs if there is one,
// otherwise the game does. The identity is set before the options are registered, because the
// version text is built from it.
constexpr int kUsageError = 2;

// Every tool subcommand; each lives in its own file of this folder.
constexpr AddToolCommand kToolCommands[] = {
    AddBenchCommand,
    AddDataDumpCommand,
    AddDataNrbfCommand,
    AddMapsCommand,
    AddMapsCurveCommand,
    AddMapsProveCommand,
    AddPlayCommand,
    AddRemindersCommand,
};

// CLI11 writes into `options` during the parse, so it must outlive that. Options left out keep
// their defaults, and the optional fields stay empty, which tells `--seed 0` from no seed.
void AddRunOptions(CLI::App& app, RunOptions& options) {
    app.add_option("--scene", options.scene, "Open this scene directly");
    // Only the lower bound is checked here; RunGame compares the level with the map count once the
    // assets are loaded.
    app.add_option("--level", options.level, "The level to open, from 1")->check(WholeNumber(1, INT_MAX));
    app.add_option("--data-dir", options.dataDir, "Folder for saved data and preferences");
    app.add_option("--seed", options.seed, "Seed of the shared random generator")->check(WholeNumber<uint64_t>(0, UINT64_MAX));
    app.add_flag("--headless", options.headless, "Run without a window, with fixed frame times");
    app.add_option("--frames", options.frames, "Run this many frames, then exit")->check(WholeNumber(0, kMaxFrames));
    app.add_option("--screenshot", options.screenshot, "Write the last frame to this PNG file");
    app.add_flag("--log-off", options.logOff, "Switch the debug log off");
    app.add_option("--popup", options.popup, "Open the scene's popup of this name (PopupPause, PopupWin, ...)");
    // A CLI11 check passes with an empty string; other text is the error shown.
    app.add_option("--language", options.language, "Play in this language (en, vi, es, fr, de, pt, ...); kept as the choice")
        ->check([](const std::string& code) {
            return Packs::TextLocalize::LanguagesCode::FindLanguage(code) ? std::string()
                                                                          : "'" + code + "' is not a language code";
        });
    app.add_flag("--verbose", options.verbose, "Show the whole debug log on standard error");
    app.set_version_flag("--version", "brickvolley " + Platform::Application::Version(), "Print the version and exit");
    app.add_option("--ad-fill", options.adFill, "Share of ad loads that get an ad, 0 to 1 (also turns ads on headless)")
        ->check(Share());
}
}  // namespace

int RunCommandLine(int argc, char** argv) {
    Platform::Application::SetIdentity(GameIdentity());
    CLI::App app{"Brick Volley: aim, fire a volley of balls, break the numbered blocks.", "brickvolley"};
    RunOptions options;
    AddRunOptions(app, options);
    ToolAction chosen;
    for (AddToolCommand add : kToolCommands) {
        if (add) add(app, chosen);
    }
    // CLI11 reports help and version requests as exceptions derived from ParseError, so they are
    // caught first; otherwise `--help` would end with 2.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        // Prints the message; CLI11's own code for the error is dropped in favour of 2.
        app.exit(e);
        return kUsageError;
    }
    // Runs outside the try, so a tool's own exceptions are not taken for usage errors.
    if (chosen) return chosen();
    return RunGame(options);
}

}  // namespace BrickVolley

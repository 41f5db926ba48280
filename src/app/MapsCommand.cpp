// brickvolley maps check | show | stats, over the map reader, the map store and its editor commands.
#include "app/MapsCommand.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>

#include "board/MapReader.h"
#include "board/MapStore.h"
#include "board/MapStoreEditor.h"
#include "platform/core/Log.h"
#include "platform/io/Files.h"
#include "platform/io/JsonFile.h"
#include "platform/io/TextAsset.h"
#include "scenes/GameAssets.h"

namespace BrickVolley {

namespace MapStoreNs = Tolvaris::GameComponents::MapStore;

namespace {
// Checks, shows and summarises level maps. `check` first reads the allowed kinds and the field
// width, then judges each file against them; `show` prints what the reader made of one map;
// `stats` loads a levels folder into a map store and runs the editor's commands with their log
// captured. Each Run function takes its output streams and returns an exit status, and the
// subcommands only store a call to it.
constexpr int kFound = 1;
constexpr int kUsageError = 2;

// One instance serves all three subcommands, and `--assets` of both `check` and `stats` writes the
// same field. Without the option the default folder stays.
struct MapsOptions {
    std::vector<std::string> files;  // maps check
    std::string file;                // maps show
    std::string assetsDir = GameAssets::DefaultFolder().string();
};

// Returns false whatever happens, so a caller can set the reason and fail in one statement. A null
// `error` drops the reason.
bool Fail(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return false;
}

// Adds the entry's kind to `kinds`, except for the empty kind, which is valid but never added. So
// {"kind": 3} adds 3, {"kind": 0, "role": "empty"} adds nothing, and {"kind": 0} alone is refused.
bool ReadKindEntry(const nlohmann::json& entry, std::set<int>& kinds, std::string* error) {
    if (!entry.is_object() || !entry.contains("kind") || !entry["kind"].is_number_integer())
        return Fail(error, "every entry of \"kinds\" needs an integer \"kind\"");
    const int kind = entry["kind"].get<int>();
    const bool empty = entry.value("role", std::string()) == "empty";
    // Both sides must agree: kind 0 without the role fails, and so does kind 5 with it.
    if ((kind == 0) != empty) return Fail(error, "kind 0, and only kind 0, has the role \"empty\"");
    if (empty) return true;
    if (!kinds.insert(kind).second) return Fail(error, "kind " + std::to_string(kind) + " is defined twice");
    return true;
}

// Failures come back in two ways: an unreadable file sets `error` and yields Nothing(), while a
// text the reader refuses is reported by the result itself. Callers have to look at both.
MapStoreNs::MapReadResult ReadMapFile(const std::string& file, std::string& error, const MapStoreNs::MapLimits& limits = {}) {
    std::unique_ptr<Platform::TextAsset> text = Platform::TextAsset::Load(file);
    if (!text) {
        std::error_code code;
        error = std::filesystem::exists(file, code) ? "cannot read the file" : "no such file";
        return MapStoreNs::MapReadResult::Nothing();
    }
    return MapStoreNs::MapReader::Read(text->Text(), limits);
}

// The first kind of the map that blocks.json does not define, if any.
std::optional<int> UnknownKind(const MapStoreNs::MapData& map, const std::set<int>& kinds) {
    // Kind 0 is never in `kinds`, so a block of type 0 would count as unknown too.
    for (const MapStoreNs::BlockData& block : map.blockData) {
        if (!kinds.contains(block.type)) return block.type;
    }
    return std::nullopt;
}

// A block health the game's arithmetic handles; the grid's limits are the reader's.
constexpr int32_t kMaxBlockHealth = 1'000'000;

// What is wrong with a map that reads but cannot be played; nothing when it fits.
std::optional<std::string> MapMisfit(const MapStoreNs::MapData& map) {
    // Stops at the first misfit. Both limits are allowed: 0 and 1000000 pass, -1 and 1000001 do
    // not. Positions count from 0 but are printed from 1, so positionX 4, positionY 0 reads
    // "column 5, row 1".
    for (const MapStoreNs::BlockData& block : map.blockData) {
        if (block.health < 0 || block.health > kMaxBlockHealth)
            return "block health " + std::to_string(block.health) + " at column " + std::to_string(block.positionX + 1) +
                   ", row " + std::to_string(block.positionY + 1) + " is outside 0.." + std::to_string(kMaxBlockHealth);
    }
    return std::nullopt;
}

// The field's column count from config/field.json, or nothing (with the reason).
std::optional<int> FieldColumns(const std::filesystem::path& assetsDir, std::string& error) {
    // An assets folder made only for checking kinds measures against the shipped field.
    std::filesystem::path file = assetsDir / "config" / "field.json";
    std::error_code missing;
    // Only a missing file falls back to the shipped one; a field.json that exists but is malformed
    // is reported as an error.
    if (!std::filesystem::exists(file, missing)) file = GameAssets::DefaultFolder() / "config" / "field.json";
    const std::optional<nlohmann::json> field = Platform::ReadJsonObject(file, error);
    if (!field) return std::nullopt;
    const auto columns = field->find("columns");
    // The type is tested before the value is taken, since get() throws on a non-number. The range
    // 1 to 1000 is tested as 64 bits, so the later get<int>() cannot cut a large number down to a
    // plausible one.
    if (columns == field->end() || !columns->is_number_integer() || columns->get<int64_t>() < 1 || columns->get<int64_t>() > 1000) {
        error = file.string() + ": no \"columns\" count";
        return std::nullopt;
    }
    return columns->get<int>();
}

// Ends the text with a newline unless it has one already; an empty text prints a blank line.
void PrintLogText(const std::string& text, std::ostream& out) {
    out << text;
    if (text.empty() || text.back() != '\n') out << '\n';
}

// Runs one editor command with the log captured: its lines to out, a failure's to err.
bool RunEditorCommand(const std::function<std::optional<std::string>()>& command, std::ostream& out,
                      std::ostream& err) {
    // Has to exist before the command runs, as the command's lines are read back from it
    // afterwards.
    Platform::LogCapture capture;
    const std::optional<std::string> failure = command();
    bool reported = false;
    for (const Platform::LogLine& line : capture.Lines()) {
        // Info lines are the command's results; lines of other levels go to `err`, prefixed with
        // their context name when there is one.
        if (line.level == Platform::LogLevel::Info) {
            PrintLogText(line.text, out);
            continue;
        }
        err << (line.contextName.empty() ? "" : line.contextName + ": ") << line.text << '\n';
        reported = true;
    }
    // The returned reason is printed only when the log gave nothing but Info lines, so that a
    // failure is neither silent nor told twice. The result depends on `failure` alone: a logged
    // warning does not make the command fail.
    if (failure && !reported) err << *failure << '\n';
    return !failure;
}
}  // namespace

// Gives the complete set or nothing: one bad entry discards the kinds already gathered. An empty
// "kinds" array is no error and gives an empty set.
std::optional<std::set<int>> ReadBlockKinds(const std::filesystem::path& blocksJson, std::string* error) {
    const std::optional<std::string> bytes = Platform::ReadFile(blocksJson);
    if (!bytes) {
        Fail(error, "cannot read " + blocksJson.string());
        return std::nullopt;
    }
    // With exceptions off, malformed JSON comes back as a discarded value, which the next test
    // catches.
    const nlohmann::json json = nlohmann::json::parse(*bytes, nullptr, false);
    if (json.is_discarded() || !json.is_object() || !json.contains("kinds") || !json["kinds"].is_array()) {
        Fail(error, blocksJson.string() + ": not a JSON object with a \"kinds\" array");
        return std::nullopt;
    }
    std::set<int> kinds;
    for (const nlohmann::json& entry : json["kinds"]) {
        std::string reason;
        if (!ReadKindEntry(entry, kinds, &reason)) {
            Fail(error, blocksJson.string() + ": " + reason);
            return std::nullopt;
        }
    }
    return kinds;
}

// Trouble with the arguments or the assets goes to `err` and ends the check before any map is
// read. Verdicts on maps go to `out`, one line per file, and a bad map does not stop the rest.
int RunMapsCheck(const std::vector<std::string>& files, const std::filesystem::path& assetsDir, std::ostream& out,
                 std::ostream& err) {
    // The option is not marked required, so an empty list gets this far.
    if (files.empty()) {
        err << "maps check: give at least one map file\n";
        return kUsageError;
    }
    std::string error;
    const std::optional<std::set<int>> kinds = ReadBlockKinds(assetsDir / "config" / "blocks.json", &error);
    if (!kinds) {
        err << "maps check: " << error << '\n';
        return kFound;
    }
    const std::optional<int> columns = FieldColumns(assetsDir, error);
    if (!columns) {
        err << "maps check: " << error << '\n';
        return kFound;
    }
    int status = 0;
    for (const std::string& file : files) {
        // `error` is shared by all rounds; text left from an unreadable file would condemn the
        // next one.
        error.clear();
        // As wide as the field at most, and as tall as the reader allows, counting empty cells too.
        const MapStoreNs::MapReadResult result = ReadMapFile(file, error, MapStoreNs::MapLimits{.columns = *columns});
        std::optional<int> unknown;
        std::optional<std::string> misfit;
        if (result.HasMap()) unknown = UnknownKind(*result.Map(), *kinds);
        // An unknown kind is reported ahead of a bad health, so the health is not looked at then.
        if (result.HasMap() && !unknown) misfit = MapMisfit(*result.Map());
        // The first reason that applies is the one printed. The test for `status` below names the
        // same four conditions, so a new kind of failure must be added to both.
        if (!error.empty()) out << file << ": " << error << '\n';
        else if (result.Failed()) out << file << ": " << result.Error() << '\n';
        else if (unknown) out << file << ": unknown block kind " << *unknown << '\n';
        else if (misfit) out << file << ": " << *misfit << '\n';
        else
            out << file << ": ok (" << result.Map()->blockData.size() << " blocks, MaxScore "
                << result.Map()->MaxScore() << ")\n";
        // Never set back to 0: with a bad first file and a good second one the status is still 1.
        if (!error.empty() || result.Failed() || unknown || misfit) status = kFound;
    }
    return status;
}

// Reads with the reader's default limits and checks neither kinds nor health, so a map that
// `check` refuses can still be shown.
int RunMapsShow(const std::string& file, std::ostream& out, std::ostream& err) {
    std::string error;
    const MapStoreNs::MapReadResult result = ReadMapFile(file, error);
    if (!error.empty() || result.Failed()) {
        err << file << ": " << (error.empty() ? result.Error() : error) << '\n';
        return kFound;
    }
    const MapStoreNs::MapData& map = *result.Map();
    for (const MapStoreNs::BlockData& block : map.blockData) out << block.ToString() << '\n';
    out << "BlockHaveHealthCount: " << map.BlockHaveHealthCount() << '\n';
    out << "MaxScore: " << map.MaxScore() << '\n';
    return 0;
}

// Works on a store and editor built here from the folder's .txt files, without starting the
// engine.
int RunMapsStats(const std::filesystem::path& assetsDir, std::ostream& out, std::ostream& err) {
    std::string error;
    const std::filesystem::path folder = assetsDir / "levels";
    std::optional<std::vector<std::unique_ptr<Platform::TextAsset>>> texts =
        Platform::LoadTextAssets(folder, ".txt", &error);
    if (!texts) {
        err << "maps stats: " << error << '\n';
        return kFound;
    }
    MapStoreNs::MapStore store;
    store.SetName("MapStore");
    store.SetMapFiles(*texts);
    MapStoreNs::MapStoreEditor editor;
    editor.SetName("MapStoreEditor");
    // The editor works on this local store, which has to be filled before the first command.
    editor.mapStore = &store;

    const bool wasEnabled = Platform::Log::IsEnabled();
    Platform::Log::SetEnabled(true);  // the commands speak only through the log
    // The && chain stops at the first command that fails, so later ones print nothing.
    const bool ok = RunEditorCommand([&] { return editor.Test(); }, out, err) &&
                    RunEditorCommand([&] { return editor.LogTotalHealth(); }, out, err) &&
                    RunEditorCommand([&] { return editor.LogMaxHealthBall(); }, out, err) &&
                    RunEditorCommand([&] { return editor.LogAllBlockType(); }, out, err);
    // Puts back the caller's log switch, also after a failed command, as the chain above has no
    // early return.
    Platform::Log::SetEnabled(wasEnabled);
    return ok ? 0 : kFound;
}

void AddMapsCommand(CLI::App& app, ToolAction& chosen) {
    // Held by the callbacks through shared pointers, since parsing starts after this function has
    // returned.
    auto options = std::make_shared<MapsOptions>();
    CLI::App* maps = &SubcommandGroup(app, "maps", "Check, show and inspect level map texts");

    CLI::App* check = maps->add_subcommand("check", "Parse map texts; one line per file, ok or its failure");
    check->add_option("files", options->files, "Map text files");
    check->add_option("--assets", options->assetsDir, "The assets folder holding config/blocks.json")
        ->check(CLI::ExistingDirectory);
    check->callback([&chosen, options] {
        chosen = [options] { return RunMapsCheck(options->files, options->assetsDir, std::cout, std::cerr); };
    });

    CLI::App* show = maps->add_subcommand("show", "The blocks of a map text, then its MaxScore");
    // Required here, so leaving the file out is a parse error, whereas `check` tests its own list.
    show->add_option("file", options->file, "Map text file")->required();
    show->callback([&chosen, options] {
        chosen = [options] { return RunMapsShow(options->file, std::cout, std::cerr); };
    });

    CLI::App* stats = maps->add_subcommand("stats", "The map store's diagnostic commands over the game's maps");
    stats->add_option("--assets", options->assetsDir, "The assets folder holding levels/")
        ->check(CLI::ExistingDirectory);
    // Runs during the parse and only records the action; the folder is read when RunCommandLine
    // calls it.
    stats->callback([&chosen, options] {
        chosen = [options] { return RunMapsStats(options->assetsDir, std::cout, std::cerr); };
    });
}

}  // namespace BrickVolley

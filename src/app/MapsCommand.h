// brickvolley maps: check, show and inspect level map texts.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/ToolCommand.h"

namespace BrickVolley {

void AddMapsCommand(CLI::App& app, ToolAction& chosen);

// The block kinds that blocks.json defines as blocks (its "empty" kind 0 excluded). Nothing, with
// the reason in error, when the file is unreadable or not shaped as expected.
std::optional<std::set<int>> ReadBlockKinds(const std::filesystem::path& blocksJson, std::string* error = nullptr);

// Each returns the command's exit status: 0 when all is well, 1 when a map or file failed.
// maps check: "FILE: ok (N blocks, MaxScore M)" or "FILE: " and the failure, one line per file;
// kinds are checked against assetsDir/config/blocks.json.
int RunMapsCheck(const std::vector<std::string>& files, const std::filesystem::path& assetsDir, std::ostream& out,
                 std::ostream& err);
// maps show: the blocks in their text form, then BlockHaveHealthCount and MaxScore.
int RunMapsShow(const std::string& file, std::ostream& out, std::ostream& err);
// maps stats: the map store's four diagnostic commands over assetsDir/levels.
int RunMapsStats(const std::filesystem::path& assetsDir, std::ostream& out, std::ostream& err);

}  // namespace BrickVolley

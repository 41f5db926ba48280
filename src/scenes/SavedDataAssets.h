// Makes the storages, bridges and saved values of assets/config/saved_data.json.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Asset.h"

namespace BrickVolley {

// Every saved record type the game stores, so that the data files can be read back.
void RegisterSavedRecordTypes();

// Adds the assets to the registry and returns the storages in file order (what DataManager loads
// and saves). Every problem found goes to errors; the assets that could be made are added.
std::vector<Platform::Object*> LoadSavedDataAssets(const std::filesystem::path& file, Platform::AssetRegistry& registry,
                                                   std::vector<std::string>& errors);

}  // namespace BrickVolley

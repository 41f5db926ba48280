// Loading the configuration assets.
#include "scenes/GameAssets.h"

#include "platform/core/Log.h"
#include "scenes/SavedDataAssets.h"

namespace BrickVolley {

std::filesystem::path GameAssets::DefaultFolder() { return BV_ASSETS_DIR; }

GameAssets::GameAssets(const std::filesystem::path& assetsFolder) {
    RegisterSavedRecordTypes();
    _storages = LoadSavedDataAssets(assetsFolder / "config" / "saved_data.json", _registry, _errors);
    for (const std::string& error : _errors) Platform::Log::Error("Configuration: " + error);
}

}  // namespace BrickVolley

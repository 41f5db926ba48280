// Every configuration asset of the run, made from assets/config; outlives every scene.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Asset.h"

namespace BrickVolley {

class GameAssets {
public:
    // Loads the configuration folder; what cannot be read is reported in Errors() and logged.
    explicit GameAssets(const std::filesystem::path& assetsFolder);

    Platform::AssetRegistry& Registry() { return _registry; }
    const std::vector<std::string>& Errors() const { return _errors; }
    // The storages, in the order DataManager loads and saves them.
    const std::vector<Platform::Object*>& Storages() const { return _storages; }

    // The shipped assets folder (the source tree's in development builds).
    static std::filesystem::path DefaultFolder();

private:
    Platform::AssetRegistry _registry;         // owns every asset
    std::vector<std::string> _errors;          // what could not be made
    std::vector<Platform::Object*> _storages;  // in configuration order
};

}  // namespace BrickVolley

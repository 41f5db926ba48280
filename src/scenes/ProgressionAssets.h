// The configuration assets of missions, ball themes and analytics, made from
// assets/config/missions.json and themes.json and the saved values they count with.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Prefab.h"
#include "platform/render/Sprite.h"
#include "progression/AnalyticController.h"
#include "progression/BallThemeManager.h"
#include "progression/MissionItem.h"
#include "services/localize/TextCatalog.h"
#include "shooting/BallSpriteConfig.h"

namespace BrickVolley {

class ProgressionAssets {
public:
    // Reads both files; what is wrong is added to errors (the game then runs without it). The
    // registry holds the saved values and storages named in the files, and outlives this.
    ProgressionAssets(const std::filesystem::path& configFolder, Platform::AssetRegistry& registry,
                      std::vector<std::string>& errors);
    ProgressionAssets(const ProgressionAssets&) = delete;
    ProgressionAssets& operator=(const ProgressionAssets&) = delete;

    Packs::Analytics::AnalyticController& Analytics() { return _analytics; }
    Tolvaris::GameComponents::BallThemeManager::BallThemeManager& Themes() { return _themes; }
    Tolvaris::GameComponents::BallView::BallSpriteConfig& BallSprites() { return _ballSprites; }
    // The missions as the editor set them; each scene's manager gets a copy.
    const std::vector<Packs::Mission::MissionItem>& DailyMissions() const { return _daily; }
    const std::vector<Packs::Mission::MissionItem>& MainMissions() const { return _main; }
    // The count of the first mission of the kind, for what raises it; null when no mission counts it.
    Packs::DataManager::SavedDataIntObject* CountOf(Packs::Mission::MissionType type) const;
    // Raises the count of every mission of the kind.
    void Count(Packs::Mission::MissionType type, int amount = 1) const;
    // The shop's row template, made by the first shop and kept for the run.
    const Platform::Prefab* ThemeRow() const { return _themeRow.get(); }
    void SetThemeRow(std::unique_ptr<Platform::Prefab> row) { _themeRow = std::move(row); }
    // Gives the themes' labels and the missions' titles (their keys in the files) the player's
    // language; again is harmless.
    void UseTexts(const Packs::TextLocalize::TextCatalog& texts);

private:
    void LoadThemes(const std::filesystem::path& file, Platform::AssetRegistry& registry, std::vector<std::string>& errors);
    void LoadMissions(const std::filesystem::path& file, Platform::AssetRegistry& registry, std::vector<std::string>& errors);

    Packs::Analytics::AnalyticController _analytics;
    Tolvaris::GameComponents::BallThemeManager::BallThemeManager _themes;
    Tolvaris::GameComponents::BallView::BallSpriteConfig _ballSprites;
    std::vector<std::unique_ptr<Tolvaris::GameComponents::BallThemeManager::BallTheme>> _themeList;
    std::vector<std::unique_ptr<Platform::Sprite>> _sprites;  // two per theme
    std::vector<Packs::Mission::MissionItem> _daily;
    std::vector<Packs::Mission::MissionItem> _main;
    std::unique_ptr<Platform::Prefab> _themeRow;
    std::vector<std::string> _labelKeys;  // of each theme, in list order
};

}  // namespace BrickVolley

// The online configuration assets of assets/config/online.json: the score client, the download
// manager and the more-games store, wired to their saved values.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "online/CloudScoreManager.h"
#include "online/DownloadManager.h"
#include "online/StoreGameManager.h"
#include "platform/core/Asset.h"
#include "platform/core/Prefab.h"

namespace BrickVolley {

struct LeaderboardLayout {
    float rowHeight = 88;
    float listHeight = 760;
    float tabHeight = 88;
};

struct MoreGamesLayout {
    bool isNeedShowMoreAppPopup = true;  // the popup opens by itself once a day in the menu
    float listHeight = 900;
    float bannerAspect = 3;  // width over height of a banner row
};

class OnlineAssets {
public:
    // What cannot be read is added to errors; the features then stay offline.
    OnlineAssets(const std::filesystem::path& file, Platform::AssetRegistry& values, std::vector<std::string>& errors);

    Harnoth::GameComponents::CloudScoreManager::CloudScoreManager& Scores() { return _scores; }
    GameComponents::DownloadCategoryManager::DownloadManager& Downloads() { return _downloads; }
    GameComponents::StoreGameManager::StoreGameManager& Store() { return _store; }
    // The saved best score that goes to the boards; null when not configured.
    Packs::DataManager::SavedDataIntObject* ReportedScore() const { return _reportedScore; }
    const LeaderboardLayout& Layout() const { return _layout; }
    const MoreGamesLayout& MoreGames() const { return _moreGames; }

    static void RegisterSavedTypes();

    std::unique_ptr<Platform::Prefab> leaderboardRow;  // the list row, made by the popup's builder
    std::unique_ptr<Platform::Prefab> moreGamesRow;    // a banner row, made by its popup's builder

private:
    Harnoth::GameComponents::CloudScoreManager::CloudScoreManager _scores;
    GameComponents::DownloadCategoryManager::DownloadManager _downloads;
    GameComponents::StoreGameManager::StoreGameManager _store;
    Packs::DataManager::SavedDataIntObject* _reportedScore = nullptr;
    std::vector<Platform::ScopedConnection> _checkpoints;  // the confirmed values saved at once
    LeaderboardLayout _layout;
    MoreGamesLayout _moreGames;
};

}  // namespace BrickVolley

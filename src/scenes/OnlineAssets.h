// The online configuration assets of assets/config/online.json: the score client, the download
// manager and the more-games store, wired to their saved values.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "online/CloudScoreManager.h"
#include "online/DownloadManager.h"
#include "online/StoreGameManager.h"
#include "platform/core/Asset.h"
#include "platform/core/Prefab.h"

namespace BrickVolley {

// The leaderboard popup, top to bottom: the tabs, the list, the player's own line, the nickname line.
struct LeaderboardLayout {
    float rowHeight = 88;        // a list row and the player's own line
    float listHeight = 760;
    float tabHeight = 88;
    float gap = 20;              // between the parts
    float tabGap = 12;           // between two tabs
    float tabTextSize = 30;
    float outlineWidth = 3;      // of an inactive tab and of the nickname field
    float listCornerRadius = 24;
    float listPadding = 12;      // around the rows inside the list
    float rowSpacing = 8;
    float rowCornerRadius = 18;  // the rows, the own line and the offline notice
    float statusTextSize = 36;   // loading, offline: over the list
    float noticeHeight = 100;    // the offline notice, at the list's foot: two lines
    float noticeTextInset = 64;  // its text is the list's width less this
    float noticeTextHeight = 92;
    float noticeTextSize = 30;
    // A line's rank, name and score.
    float lineTextSize = 36;
    float lineHeight = 60;
    float rankX = 84;            // the rank's middle from the left edge
    float rankWidth = 120;
    float nameX = 170;           // the name's left edge
    float nameRoom = 420;        // the name is the line's width less this
    float scoreX = 124;          // the score's middle from the right edge
    float scoreWidth = 200;
    // The nickname field and its send button.
    float sendWidth = 240;
    float fieldGap = 16;
    float fieldTextInset = 80;   // the typed text is the line's width less the button and this
    float fieldTextSize = 36;
};

struct MoreGamesLayout {
    bool isNeedShowMoreAppPopup = true;  // the popup opens by itself once a day in the menu
    float listHeight = 900;
    float bannerAspect = 3;      // width over height of a banner row
    float listCornerRadius = 24;
    float padding = 12;          // around the rows inside the list
    float spacing = 16;          // between two rows
    float rowCornerRadius = 18;
    float gap = 20;              // between the list and the status line
    float statusHeight = 84;     // two lines of the longest language
    float statusTextSize = 30;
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
    void LoadLeaderboard(const nlohmann::json& root, const std::string& fileName, std::vector<std::string>& errors);
    void LoadMoreGames(const nlohmann::json& root, const std::string& fileName, std::vector<std::string>& errors);

    LeaderboardLayout _layout;
    MoreGamesLayout _moreGames;
};

}  // namespace BrickVolley

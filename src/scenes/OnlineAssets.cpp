// Reading online.json and wiring the online assets.
#include "scenes/OnlineAssets.h"

#include <nlohmann/json.hpp>

#include "data/DataManager.h"
#include "online/MoreGameDailyManger.h"
#include "platform/io/JsonFile.h"
#include "scenes/ConfigReader.h"

namespace BrickVolley {

namespace {
using nlohmann::json;

// A missing key and a value of another type both give an empty string, so a wrong type does not
// throw.
std::string Text(const json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

template <class T>
T Number(const json& object, const char* key, T fallback) {
    const auto it = object.find(key);
    return it != object.end() && it->is_number() ? it->get<T>() : fallback;
}

const json& Section(const json& root, const char* key) {
    // Static because the function returns a reference; a local object would be gone by the time
    // the caller reads it. A missing section then reads like an empty one, with each field falling
    // back.
    static const json empty = json::object();
    const auto it = root.find(key);
    return it != root.end() && it->is_object() ? *it : empty;
}
}  // namespace

void OnlineAssets::RegisterSavedTypes() {
    GameComponents::StoreGameManager::StoreGameManager::RegisterSavedTypes();
    GameComponents::StoreGameManager::MoreGameDailyManger::RegisterSavedTypes();
}

OnlineAssets::OnlineAssets(const std::filesystem::path& file, Platform::AssetRegistry& values, std::vector<std::string>& errors) {
    // The names are set before the file is read, so the three managers carry them even when
    // reading fails.
    _scores.SetName("CloudScoreManager");
    _downloads.SetName("DownloadManager");
    _store.SetName("StoreGameManager");
    std::string error;
    const auto root = Platform::ReadJsonObject(file, error);
    // An unreadable file leaves one error and everything at its defaults, with no saved values,
    // addresses or storage connected.
    if (!root) {
        errors.push_back(error);
        return;
    }
    // Finds a saved value by name. The second argument is always null and serves only to carry the
    // type. An empty name gives null without an error, since the value is optional, while a name
    // that is not found gives null and an error.
    auto value = [&](const std::string& name, auto* typed) {
        using T = std::remove_pointer_t<decltype(typed)>;
        T* found = name.empty() ? nullptr : values.Find<T>(name);
        if (!name.empty() && !found) errors.push_back(file.string() + ": saved value '" + name + "' is missing");
        return found;
    };
    const json& scores = Section(*root, "cloudScoreManager");
    _scores.GAME_NAME = Text(scores, "GAME_NAME");
    _scores.urlPost = Text(scores, "urlPost");
    _scores.urlUpdateName = Text(scores, "urlUpdateName");
    _scores.urlGetTop = Text(scores, "urlGetTop");
    // The field's own value is passed as the fallback, so a missing entry keeps the default set in
    // the class.
    _scores.timeOut = Number(scores, "timeOut", _scores.timeOut);
    _scores.maxBodyBytes = Number(scores, "maxBodyBytes", _scores.maxBodyBytes);
    _scores.postedScore = value(Text(scores, "postedScore"), static_cast<Packs::DataManager::SavedDataIntObject*>(nullptr));
    _scores.playerName = value(Text(scores, "playerName"), static_cast<Packs::DataManager::SavedDataStringObject*>(nullptr));
    _reportedScore = value(Text(scores, "reportedScore"), static_cast<Packs::DataManager::SavedDataIntObject*>(nullptr));
    // What the server confirmed (the best score taken, the nickname) is saved at once, so that
    // a crash does not send it again or show the old name.
    for (Packs::DataManager::IEventDataObject* saved :
         {static_cast<Packs::DataManager::IEventDataObject*>(_scores.postedScore), static_cast<Packs::DataManager::IEventDataObject*>(_scores.playerName)}) {
        // Either value may be null after the lookups above. What the subscription returns is
        // stored in _checkpoints, so it stays with these assets and does not end with this loop.
        if (saved) _checkpoints.push_back(saved->SubscribeOnDataObjectChanged([] { Packs::DataManager::DataManager::RequestCheckpoint(); }));
    }
    // Both placeholders are needed to fill in the address. A missing one is reported, but the text
    // is kept and loading goes on, so one run can list several errors.
    if (_scores.urlGetTop.find("{0}") == std::string::npos || _scores.urlGetTop.find("{1}") == std::string::npos) {
        errors.push_back(file.string() + ": cloudScoreManager.urlGetTop must hold {0} and {1}");
    }

    const json& downloads = Section(*root, "downloadManager");
    _downloads.timeOut = Number(downloads, "timeOut", _downloads.timeOut);
    _downloads.maxBodyBytes = Number(downloads, "maxBodyBytes", _downloads.maxBodyBytes);

    const json& store = Section(*root, "storeGameManager");
    _store.fetchUrl = Text(store, "fetchUrl");
    // Points to this object's own member, so the assets must stay at the same address once they
    // are built.
    _store.downloadManager.objTarget = &_downloads;
    // Looked up as a plain Object, so a storage of any class in the registry will do. Without one
    // the target is not set and an error is added.
    if (Platform::Object* storage = values.Find<Platform::Object>(Text(store, "dataStore"))) {
        _store.dataStore.objTarget = storage;
    } else {
        errors.push_back(file.string() + ": storeGameManager.dataStore names no storage");
    }

    // The layouts are read last and on their own terms: a mistake in one section resets that
    // layout only and leaves the other and the managers as read.
    LoadLeaderboard(*root, file.filename().string(), errors);
    LoadMoreGames(*root, file.filename().string(), errors);
}

void OnlineAssets::LoadLeaderboard(const nlohmann::json& root, const std::string& fileName, std::vector<std::string>& errors) {
    // Shared limits for the ranges below: text sizes run from 28 to 200, and most sideways places
    // and widths stop at half of kWide, which is 540.
    constexpr float kMinText = 28, kMaxText = 200, kWide = 1080;
    LeaderboardLayout& l = _layout;
    std::string problem;
    // Every entry gives its key, the field to fill and the smallest and largest value allowed. The
    // reader writes straight into the layout, so after a problem some fields may already be
    // changed.
    ConfigReader(root, "leaderboard", problem)
        .Number("rowHeight", l.rowHeight, 48, 300)
        .Number("listHeight", l.listHeight, 300, 1100)
        .Number("tabHeight", l.tabHeight, 48, 300)
        .Number("gap", l.gap, 0, 200)
        .Number("tabGap", l.tabGap, 0, 100)
        .Number("tabTextSize", l.tabTextSize, kMinText, kMaxText)
        .Number("outlineWidth", l.outlineWidth, 0, 20)
        .Number("listCornerRadius", l.listCornerRadius, 0, 100)
        .Number("listPadding", l.listPadding, 0, 100)
        .Number("rowSpacing", l.rowSpacing, 0, 100)
        .Number("rowCornerRadius", l.rowCornerRadius, 0, 100)
        .Number("statusTextSize", l.statusTextSize, kMinText, kMaxText)
        .Number("noticeHeight", l.noticeHeight, kMinText, 400)
        .Number("noticeTextInset", l.noticeTextInset, 0, kWide / 2)
        .Number("noticeTextHeight", l.noticeTextHeight, kMinText, 400)
        .Number("noticeTextSize", l.noticeTextSize, kMinText, kMaxText)
        .Number("lineTextSize", l.lineTextSize, kMinText, kMaxText)
        .Number("lineHeight", l.lineHeight, kMinText, 300)
        .Number("rankX", l.rankX, 0, kWide / 2)
        .Number("rankWidth", l.rankWidth, kMinText, kWide / 2)
        .Number("nameX", l.nameX, 0, kWide / 2)
        .Number("nameRoom", l.nameRoom, 0, kWide)
        .Number("scoreX", l.scoreX, 0, kWide / 2)
        .Number("scoreWidth", l.scoreWidth, kMinText, kWide / 2)
        .Number("sendWidth", l.sendWidth, 100, kWide / 2)
        .Number("fieldGap", l.fieldGap, 0, 100)
        .Number("fieldTextInset", l.fieldTextInset, 0, kWide / 2)
        .Number("fieldTextSize", l.fieldTextSize, kMinText, kMaxText);
    // The ranges alone cannot catch this: a rowHeight of 60 and a lineHeight of 80 are both
    // allowed, yet the line would not fit its row. Equal heights pass. The check runs only when
    // nothing else was wrong, so an earlier message is not overwritten.
    if (problem.empty() && l.rowHeight < l.lineHeight) problem = "leaderboard.lineHeight is taller than rowHeight";
    if (!problem.empty()) {
        errors.push_back(fileName + ": " + problem);
        // One bad entry drops the whole section back to its defaults, so that a mix of read and
        // default sizes is never used.
        l = {};
    }
}

void OnlineAssets::LoadMoreGames(const nlohmann::json& root, const std::string& fileName, std::vector<std::string>& errors) {
    MoreGamesLayout& m = _moreGames;
    std::string problem;
    // bannerAspect divides the row width in the popup's row prefab, so its lower limit of 1 also
    // keeps that division away from zero. At the upper limit of 8, a row 800 wide is 100 tall.
    ConfigReader(root, "moreGames", problem)
        .Flag("isNeedShowMoreAppPopup", m.isNeedShowMoreAppPopup)
        .Number("listHeight", m.listHeight, 300, 1100)
        .Number("bannerAspect", m.bannerAspect, 1, 8)
        .Number("listCornerRadius", m.listCornerRadius, 0, 100)
        .Number("padding", m.padding, 0, 100)
        .Number("spacing", m.spacing, 0, 200)
        .Number("rowCornerRadius", m.rowCornerRadius, 0, 100)
        .Number("gap", m.gap, 0, 200)
        .Number("statusHeight", m.statusHeight, 28, 400)
        .Number("statusTextSize", m.statusTextSize, 28, 200);
    if (!problem.empty()) {
        errors.push_back(fileName + ": " + problem);
        // The reset covers the flag for the daily popup too, so a mistake in a mere size also puts
        // that choice back to its default.
        m = {};
    }
}

}  // namespace BrickVolley

// Reading online.json and wiring the online assets.
#include "scenes/OnlineAssets.h"

#include <nlohmann/json.hpp>

#include "data/DataManager.h"
#include "online/MoreGameDailyManger.h"
#include "platform/io/JsonFile.h"

namespace BrickVolley {

namespace {
using nlohmann::json;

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
    _scores.SetName("CloudScoreManager");
    _downloads.SetName("DownloadManager");
    _store.SetName("StoreGameManager");
    std::string error;
    const auto root = Platform::ReadJsonObject(file, error);
    if (!root) {
        errors.push_back(error);
        return;
    }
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
    _scores.timeOut = Number(scores, "timeOut", _scores.timeOut);
    _scores.maxBodyBytes = Number(scores, "maxBodyBytes", _scores.maxBodyBytes);
    _scores.postedScore = value(Text(scores, "postedScore"), static_cast<Packs::DataManager::SavedDataIntObject*>(nullptr));
    _scores.playerName = value(Text(scores, "playerName"), static_cast<Packs::DataManager::SavedDataStringObject*>(nullptr));
    _reportedScore = value(Text(scores, "reportedScore"), static_cast<Packs::DataManager::SavedDataIntObject*>(nullptr));
    // What the server confirmed (the best score taken, the nickname) is saved at once, so that
    // a crash does not send it again or show the old name.
    for (Packs::DataManager::IEventDataObject* saved :
         {static_cast<Packs::DataManager::IEventDataObject*>(_scores.postedScore), static_cast<Packs::DataManager::IEventDataObject*>(_scores.playerName)}) {
        if (saved) _checkpoints.push_back(saved->SubscribeOnDataObjectChanged([] { Packs::DataManager::DataManager::RequestCheckpoint(); }));
    }
    if (_scores.urlGetTop.find("{0}") == std::string::npos || _scores.urlGetTop.find("{1}") == std::string::npos) {
        errors.push_back(file.string() + ": cloudScoreManager.urlGetTop must hold {0} and {1}");
    }

    const json& downloads = Section(*root, "downloadManager");
    _downloads.timeOut = Number(downloads, "timeOut", _downloads.timeOut);
    _downloads.maxBodyBytes = Number(downloads, "maxBodyBytes", _downloads.maxBodyBytes);

    const json& store = Section(*root, "storeGameManager");
    _store.fetchUrl = Text(store, "fetchUrl");
    _store.downloadManager.objTarget = &_downloads;
    if (Platform::Object* storage = values.Find<Platform::Object>(Text(store, "dataStore"))) {
        _store.dataStore.objTarget = storage;
    } else {
        errors.push_back(file.string() + ": storeGameManager.dataStore names no storage");
    }

    const json& layout = Section(*root, "leaderboard");
    _layout.rowHeight = Number(layout, "rowHeight", _layout.rowHeight);
    _layout.listHeight = Number(layout, "listHeight", _layout.listHeight);
    _layout.tabHeight = Number(layout, "tabHeight", _layout.tabHeight);

    const json& moreGames = Section(*root, "moreGames");
    if (const auto it = moreGames.find("isNeedShowMoreAppPopup"); it != moreGames.end() && it->is_boolean()) {
        _moreGames.isNeedShowMoreAppPopup = it->get<bool>();
    }
    _moreGames.listHeight = Number(moreGames, "listHeight", _moreGames.listHeight);
    _moreGames.bannerAspect = Number(moreGames, "bannerAspect", _moreGames.bannerAspect);
    if (_moreGames.listHeight < 300 || _moreGames.listHeight > 1100 || _moreGames.bannerAspect < 1 || _moreGames.bannerAspect > 8) {
        errors.push_back(file.string() + ": moreGames.listHeight must be 300 to 1100 and bannerAspect 1 to 8");
        _moreGames = {};
    }
}

}  // namespace BrickVolley

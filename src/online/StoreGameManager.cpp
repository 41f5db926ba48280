// Fetch, parse and store of the more-games list.
#include "online/StoreGameManager.h"

#include <nlohmann/json.hpp>

#include "online/DownloadManagerHelper.h"
#include "online/protocol/ScoreProtocol.h"
#include "platform/core/Log.h"

namespace GameComponents::StoreGameManager {

using Platform::Log;
namespace P = BrickVolley::ScoreProtocol;

// Keeps the stored list of games in step with the server. DownloadData starts the request,
// OnGotJson has ParseGames read the answer, then overwrites the stored list, asks for the banners
// and raises OnDownloaded. A missing download manager, a failed request and an unreadable body all
// end in Fail, which leaves the stored list as it was. Both outcomes set _state before raising
// their event, because listeners such as StoreGameStatusView read State() in their handlers.
void StoreGameManager::RegisterSavedTypes() { Packs::DataManager::SavedRecordTypes::RegisterWithList<StoreGameData>(); }

std::vector<StoreGameData>& StoreGameManager::SavedStoreGameData() {
    Packs::DataManager::IDataStorage* storage = dataStore.Value();
    if (!storage) return _unstored;
    auto list = storage->GetData<std::shared_ptr<StoreGameList>>(kDataKey, std::make_shared<StoreGameList>());
    // An entry may exist yet hold a null pointer; a fresh list then takes its place, so callers
    // get a real vector.
    if (!list) {
        list = std::make_shared<StoreGameList>();
        storage->SetData(kDataKey, std::shared_ptr<Packs::DataManager::SavedRecord>(list));
    }
    // The storage's dictionary owns the list; the reference lives as long as its entry.
    return list->items;
}

void StoreGameManager::DownloadData() {
    Log::Warning("Start Download Store!");
    DownloadCategoryManager::IDownloadManager* manager = downloadManager.Value();
    if (!manager) return Fail();
    // Set before the routine starts, so that a result arriving at once is not overwritten with
    // Fetching.
    _state = FetchState::Fetching;
    Harnoth::GameComponents::DownloadManager::DownloadManagerHelper::Instance()->StartRoutine(manager->GetText(
        fetchUrl, [this](const std::string& body) { OnGotJson(body); },
        [this] {
            Log::Warning("Cannot Fetch Store Game Data From Cloud!");
            Fail();
        }));
}

void StoreGameManager::Fail() {
    _state = FetchState::Failed;
    OnDownloadFailed.Invoke();
}

std::optional<std::vector<StoreGameData>> StoreGameManager::ParseGames(const std::string& body, std::string& error) {
    // The false turns exceptions off: a malformed body comes back as a discarded value, tested
    // next.
    const nlohmann::json root = nlohmann::json::parse(body, nullptr, false);
    if (root.is_discarded()) {
        error = "The more-games list is not JSON";
        return std::nullopt;
    }
    std::vector<StoreGameData> games;
    const nlohmann::json* list = nullptr;
    if (root.is_object() && root.contains(P::kKeyData) && root[P::kKeyData].is_object() &&
        root[P::kKeyData].contains(P::kKeyGames)) {
        list = &root[P::kKeyData][P::kKeyGames];
    }
    // Valid JSON of another shape, such as {}, counts as an empty list and not as an error, so
    // OnGotJson then empties the stored games.
    if (!list || !list->is_array()) return games;
    auto text = [](const nlohmann::json& game, const char* key) {
        const auto it = game.find(key);
        return it != game.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    for (const nlohmann::json& game : *list) {
        if (!game.is_object()) {
            // An entry that is not an object keeps its place as a blank record: [{...}, 5, {...}]
            // gives three games, the second one blank.
            games.emplace_back();
            continue;
        }
        StoreGameData data;
        data.urlImage = text(game, P::kKeyImage);
        data.urlAndroid = text(game, P::kKeyAndroid);
        data.urlIos = text(game, P::kKeyIos);
        games.push_back(std::move(data));
    }
    return games;
}

void StoreGameManager::OnGotJson(const std::string& body) {
    Log::Warning("Got Json: " + body);
    std::string error;
    auto games = ParseGames(body, error);
    if (!games) {
        Log::Error(error);
        return Fail();
    }
    std::vector<StoreGameData>& stored = SavedStoreGameData();
    // Assigns into the existing vector, so a reference obtained earlier from SavedStoreGameData
    // sees the new games.
    stored = *games;
    if (DownloadCategoryManager::IDownloadManager* manager = downloadManager.Value()) {
        // No callbacks are passed, so a banner that fails to download does not change the state of
        // the fetch.
        for (const StoreGameData& game : *games) manager->SaveTextureToLocal(game.urlImage, true, nullptr, nullptr);
    }
    _state = FetchState::Fetched;
    OnDownloaded.Invoke();
}

}  // namespace GameComponents::StoreGameManager

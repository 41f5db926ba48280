// The maker's other games: the list fetched from the download endpoint, kept in the data file so
// that the last one shows at once, its banners cached on disk by the download manager.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/IDataStorage.h"
#include "data/InterfaceObject.h"
#include "data/SavedRecord.h"
#include "online/IDownloadManager.h"
#include "platform/core/Asset.h"
#include "platform/core/Event.h"

namespace GameComponents::StoreGameManager {

class StoreGameData : public Packs::DataManager::SavedRecord {
public:
    std::string TypeName() const override { return "GameComponents.StoreGameManager.StoreGameData"; }
    void VisitFields(Packs::DataManager::FieldVisitor& v) override {
        v.String("urlImage", urlImage);
        v.String("urlAndroid", urlAndroid);
        v.String("urlIos", urlIos);
    }
    const std::string& UrlLink() const { return urlAndroid; }

    std::string urlImage;    // banner image address
    std::string urlAndroid;  // store link
    std::string urlIos;      // the other platform's store link; empty when the list has none
};

using StoreGameList = Packs::DataManager::SavedList<StoreGameData>;

class IStoreGameManager {
public:
    virtual ~IStoreGameManager() = default;
    virtual std::vector<StoreGameData>& SavedStoreGameData() = 0;
    virtual void DownloadData() = 0;
    [[nodiscard]] virtual Platform::ScopedConnection SubscribeOnDownloaded(std::function<void()> callback) = 0;
};

class StoreGameManager : public Platform::Asset, public IStoreGameManager {
public:
    // Where the last fetch of this run stands, for what the list says while it has no rows.
    enum class FetchState { NotAsked, Fetching, Fetched, Failed };
    static constexpr const char* kDataKey = "SavedStoreGameData";
    static void RegisterSavedTypes();

    // The stored list, changed in place; it reaches the data file with the next save.
    std::vector<StoreGameData>& SavedStoreGameData() override;
    // Fetches the list on the routine host; on success replaces the stored list, caches every
    // banner and raises OnDownloaded.
    void DownloadData() override;
    [[nodiscard]] Platform::ScopedConnection SubscribeOnDownloaded(std::function<void()> callback) override {
        return Platform::Connect(OnDownloaded, std::move(callback));
    }

    // The games of the answer in order; nothing, with the reason, for a body that is not JSON.
    static std::optional<std::vector<StoreGameData>> ParseGames(const std::string& body, std::string& error);
    FetchState State() const { return _state; }

    std::string fetchUrl;  // the list's address
    Packs::InterfaceObject::InterfaceObject<DownloadCategoryManager::IDownloadManager> downloadManager;
    Packs::InterfaceObject::InterfaceObject<Packs::DataManager::IDataStorage> dataStore;
    Platform::Event<> OnDownloaded;      // after a fetched list replaced the stored one
    Platform::Event<> OnDownloadFailed;  // the server could not be reached or its answer read

private:
    void OnGotJson(const std::string& body);
    void Fail();

    std::vector<StoreGameData> _unstored;  // stands in when no storage is wired
    FetchState _state = FetchState::NotAsked;
};

}  // namespace GameComponents::StoreGameManager

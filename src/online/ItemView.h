// One banner of the more-games list: its image, and a tap that opens the store link.
#pragma once

#include <functional>
#include <string>

#include "data/InterfaceObject.h"
#include "online/IDownloadManager.h"
#include "online/StoreGameManager.h"
#include "platform/core/Event.h"
#include "ui/ObjPooler.h"

namespace GameComponents::StoreGameManager::BestGame {

class ItemView : public Packs::PoolerPack::ObjPooler {
public:
    // Keeps the record, loads its image, shows the row.
    void Setup(const StoreGameData& data);
    void UpdateView();
    void TriggerClick();
    const StoreGameData& Data() const { return _data; }

    Packs::InterfaceObject::InterfaceObject<DownloadCategoryManager::IDownloadManager> downloadManager;
    Platform::BoundEvent<const DownloadCategoryManager::Texture&> actionSetTexture;  // puts the banner on screen
    Platform::BoundEvent<> actionClearTexture;  // a reused row shows no old banner while its own loads
    std::function<bool(const std::string&)> openLink;                                // the system browser

private:
    StoreGameData _data;
};

}  // namespace GameComponents::StoreGameManager::BestGame

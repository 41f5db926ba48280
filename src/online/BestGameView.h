// The more-games list on screen: one banner row per stored game, refreshed after a fetch.
#pragma once

#include "online/ItemView.h"
#include "online/StoreGameManager.h"
#include "platform/core/Component.h"
#include "ui/Pooler.h"

namespace GameComponents::StoreGameManager::BestGame {

class BestGameView : public Platform::Component {
public:
    // The first enabling asks for the list (a later one again after a failed fetch); every
    // enabling listens for it and shows what is stored at once.
    void OnEnable() override;
    void OnDisable() override;
    void UpdateView();

    StoreGameManager* storeGameManager = nullptr;
    Platform::ObjectPtr<ItemView> itemViewTemplate;  // the row standing in the scene

private:
    Packs::PoolerPack::Pooler _pooler;
    bool _checkDownloaded = false;
    Platform::ScopedConnection _downloaded;  // the list follows fetches while enabled
};

}  // namespace GameComponents::StoreGameManager::BestGame

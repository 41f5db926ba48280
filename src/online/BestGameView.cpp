// Rows of the more-games list from the pool.
#include "online/BestGameView.h"

#include "platform/core/SceneObject.h"

namespace GameComponents::StoreGameManager::BestGame {

void BestGameView::OnEnable() {
    if (!Require(storeGameManager != nullptr, "a store game manager (storeGameManager)")) return;
    // A fetch that failed is asked again, so a list shown offline once can fill when shown later.
    if (!_checkDownloaded || storeGameManager->State() == StoreGameManager::FetchState::Failed) {
        _checkDownloaded = true;
        storeGameManager->DownloadData();
    }
    // Listening on every enabling, so a list shown again still hears a fetch that ends later.
    _downloaded = storeGameManager->SubscribeOnDownloaded([this] { UpdateView(); });
    UpdateView();
}

void BestGameView::OnDisable() { _downloaded.Reset(); }

void BestGameView::UpdateView() {
    _pooler.InActiveAll();
    ItemView* rowTemplate = itemViewTemplate.Get();
    if (!rowTemplate || !storeGameManager) return;
    rowTemplate->Owner().SetActive(false);
    Platform::SceneObject* parent = rowTemplate->Owner().Parent();
    for (const StoreGameData& game : storeGameManager->SavedStoreGameData()) {
        ItemView* row = _pooler.GetObj(rowTemplate, parent);
        if (!row) break;
        row->GetTransform().SetLocalPosition({0, 0, 0});
        row->GetTransform().SetLocalScale({1, 1, 1});
        row->Setup(game);
    }
}

}  // namespace GameComponents::StoreGameManager::BestGame

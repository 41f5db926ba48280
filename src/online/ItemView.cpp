// A banner row.
#include "online/ItemView.h"

#include "platform/core/Log.h"

namespace GameComponents::StoreGameManager::BestGame {

// Binds a pooled row to a record: the data is stored first because UpdateView reads the address
// from it, then the old banner is cleared and the new one requested.
void ItemView::Setup(const StoreGameData& data) {
    _data = data;
    UpdateView();
    Active();
}

void ItemView::UpdateView() {
    actionClearTexture.Invoke();
    DownloadCategoryManager::IDownloadManager* manager = downloadManager.Value();
    if (!manager) return;
    // The image may arrive after the row is gone, so the callback holds this handle instead of a
    // bare pointer and drops the image when Get gives nothing.
    Platform::ObjectPtr<ItemView> self(this);
    const std::string url = _data.urlImage;
    manager->GetTexture(
        url,
        [self](const DownloadCategoryManager::Texture& image) {
            if (ItemView* view = self.Get()) view->actionSetTexture.Invoke(image);
        },
        // The download said why, at the level its cause deserves.
        [url] { Platform::Log::Warning("Failed To Get Texture: " + url); });
}

void ItemView::TriggerClick() {
    if (openLink) openLink(_data.urlAndroid);
}

}  // namespace GameComponents::StoreGameManager::BestGame

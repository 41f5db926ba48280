// The more-games list's status line.
#include "online/StoreGameStatusView.h"

namespace GameComponents::StoreGameManager::BestGame {

// Picks the status text from two facts, whether games are stored and how the last fetch stands,
// and picks again on each download event while enabled.
void StoreGameStatusView::OnEnable() {
    if (!storeGameManager) return;
    _downloaded = storeGameManager->OnDownloaded.Subscribe([this] { Refresh(); });
    _failed = storeGameManager->OnDownloadFailed.Subscribe([this] { Refresh(); });
    _subscribed = true;
    // Catches up with a fetch that ended while the view was disabled and not listening.
    Refresh();
}

void StoreGameStatusView::OnDisable() {
    if (!_subscribed || !storeGameManager) return;
    storeGameManager->OnDownloaded.Unsubscribe(_downloaded);
    storeGameManager->OnDownloadFailed.Unsubscribe(_failed);
    _subscribed = false;
}

const Packs::TextLocalize::TextLocalizeData* StoreGameStatusView::Current() const {
    if (!storeGameManager) return nullptr;
    using State = StoreGameManager::FetchState;
    const State state = storeGameManager->State();
    // Stored games outrank a running fetch: with five stored and the state Fetching, the hint
    // shows and not the loading text.
    if (!storeGameManager->SavedStoreGameData().empty()) return state == State::Failed ? texts.offlineLastList : texts.hint;
    if (state == State::Failed) return texts.offline;
    if (state == State::Fetched) return texts.empty;
    // Covers NotAsked as well as Fetching.
    return texts.loading;
}

void StoreGameStatusView::Refresh() {
    Packs::TextLocalize::TextLocalize* label = statusText.Get();
    if (!label) return;
    label->data = Current();
    label->UpdateText();
}

}  // namespace GameComponents::StoreGameManager::BestGame

// The more-games list's status line.
#include "online/StoreGameStatusView.h"

namespace GameComponents::StoreGameManager::BestGame {

// Keeps one label in step with the games list: both outcomes of a fetch call Refresh, which puts
// the text chosen by Current on the label.
void StoreGameStatusView::OnEnable() {
    if (!Require(storeGameManager != nullptr, "a store game manager (storeGameManager)")) return;
    _downloaded = storeGameManager->SubscribeOnDownloaded([this] { Refresh(); });
    _failed = Platform::Connect(storeGameManager->OnDownloadFailed, [this] { Refresh(); });
    // A fetch may have ended before the subscriptions above, so the present state is read once
    // directly.
    Refresh();
}

void StoreGameStatusView::OnDisable() {
    _downloaded.Reset();
    _failed.Reset();
}

const Packs::TextLocalize::TextLocalizeData* StoreGameStatusView::Current() const {
    if (!storeGameManager) return nullptr;
    using State = StoreGameManager::FetchState;
    const State state = storeGameManager->State();
    // Stored games come before the fetch state: during a fetch they still show the hint.
    if (!storeGameManager->SavedStoreGameData().empty()) return state == State::Failed ? texts.offlineLastList : texts.hint;
    if (state == State::Failed) return texts.offline;
    if (state == State::Fetched) return texts.empty;
    // NotAsked reads as loading too.
    return texts.loading;
}

void StoreGameStatusView::Refresh() {
    Packs::TextLocalize::TextLocalize* label = statusText.Get();
    if (!label) return;
    label->data = Current();
    label->UpdateText();
}

}  // namespace GameComponents::StoreGameManager::BestGame

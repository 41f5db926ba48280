// The line under the more-games list: loading, offline, nothing to show, or how to use the list.
#pragma once

#include "online/StoreGameManager.h"
#include "platform/core/Component.h"
#include "services/localize/TextLocalize.h"

namespace GameComponents::StoreGameManager::BestGame {

class StoreGameStatusView : public Platform::Component {
public:
    // Texts in the player's language, one per situation.
    struct Texts {
        const Packs::TextLocalize::TextLocalizeData* loading = nullptr;          // a fetch runs, nothing stored
        const Packs::TextLocalize::TextLocalizeData* offline = nullptr;          // the fetch failed, nothing stored
        const Packs::TextLocalize::TextLocalizeData* empty = nullptr;            // the server lists no game
        const Packs::TextLocalize::TextLocalizeData* offlineLastList = nullptr;  // failed; the stored list shows
        const Packs::TextLocalize::TextLocalizeData* hint = nullptr;             // the list shows
    };

    void OnEnable() override;
    void OnDisable() override;
    // Says what fits the stored list and the last fetch now.
    void Refresh();
    // The text shown for the present situation.
    const Packs::TextLocalize::TextLocalizeData* Current() const;

    StoreGameManager* storeGameManager = nullptr;
    Platform::ObjectPtr<Packs::TextLocalize::TextLocalize> statusText;  // the label's localiser
    Texts texts;

private:
    Platform::ScopedConnection _downloaded;  // while enabled
    Platform::ScopedConnection _failed;      // while enabled
};

}  // namespace GameComponents::StoreGameManager::BestGame

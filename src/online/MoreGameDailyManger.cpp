// The daily more-games popup.
#include "online/MoreGameDailyManger.h"

#include <cstdio>

#include "data/SavedRecord.h"
#include "platform/core/Log.h"

namespace GameComponents::StoreGameManager {

// Opens the more-games popup at most once per local day. Start launches a routine that waits out a
// delay and any other screen, fetches the game list if none is saved, and records today's key just
// before opening; the set of recorded keys is the state that Start and the routine both consult.
void MoreGameDailyManger::RegisterSavedTypes() {
    Packs::DataManager::SavedRecordTypes::Register<Packs::DataManager::SavedStringSet>();
}

void MoreGameDailyManger::Start() {
    if (isNeedShowMoreAppPopup && !TodayAlreadyShowMoreGames()) StartRoutine(CheckForShowMoreGameToday());
}

Platform::FrameRoutine MoreGameDailyManger::CheckForShowMoreGameToday() {
    co_await Platform::WaitSeconds(checkDelaySeconds);
    if (isOtherScreenUp) co_await Platform::WaitUntil([this] { return !isOtherScreenUp(); });
    // Tested again because the waits above can last long enough for the day or the connection to
    // change.
    if (TodayAlreadyShowMoreGames() || !isInternetConnected()) co_return;
    if (!HasGamesToShow() && storeGameManager) {
        using State = StoreGameManager::FetchState;
        // A fetch already under way is only waited for, not started a second time.
        if (storeGameManager->State() != State::Fetching) storeGameManager->DownloadData();
        co_await Platform::WaitUntil([this] { return storeGameManager->State() != State::Fetching; });
        // The player may have opened something meanwhile.
        if (isOtherScreenUp) co_await Platform::WaitUntil([this] { return !isOtherScreenUp(); });
    }
    PopupMoreApp* popup = popupMoreApp.Get();
    // The fetch may have failed or brought an empty list; no date is recorded then, so a later
    // start can try again.
    if (!popup || TodayAlreadyShowMoreGames() || !HasGamesToShow()) co_return;
    ListDateShowMoreGames().insert(ToDayKeyCheckShowMoreGames());
    popup->Open();
}

bool MoreGameDailyManger::HasGamesToShow() const {
    return storeGameManager && !storeGameManager->SavedStoreGameData().empty();
}

bool MoreGameDailyManger::isInternetConnected() const {
    // With no reachability function set, the device counts as offline and the popup stays away.
    const Platform::Reachability reach = reachability ? reachability() : Platform::Reachability::NotReachable;
    Platform::Log::Info("isInternetConnected: " + std::to_string(static_cast<int>(reach)));
    return reach != Platform::Reachability::NotReachable;
}

bool MoreGameDailyManger::TodayAlreadyShowMoreGames() {
    return ListDateShowMoreGames().contains(ToDayKeyCheckShowMoreGames());
}

std::string MoreGameDailyManger::ToDayKeyCheckShowMoreGames() const {
    const Tolvaris::GameComponents::LocalDate day = Tolvaris::GameComponents::LocalDate::Today();
    // With '/' as separator, 7 March 2025 gives "03/07/2025". Keys are compared as text, so
    // changing the separator or the layout makes dates already stored stop matching.
    char text[32];
    std::snprintf(text, sizeof text, "%02d%c%02d%c%04d", day.month, dateSeparator, day.day, dateSeparator, day.year);
    return text;
}

// Returns the set itself, so an insert by the caller changes the record directly. Without a store
// the dates go into _unstored instead.
std::set<std::string>& MoreGameDailyManger::ListDateShowMoreGames() {
    Packs::DataManager::IDataStorage* storage = dataStore.Value();
    if (!storage) return _unstored;
    using Set = Packs::DataManager::SavedStringSet;
    auto set = storage->GetData<std::shared_ptr<Set>>(kDataKey, std::make_shared<Set>());
    if (!set) {
        set = std::make_shared<Set>();
        storage->SetData(kDataKey, std::shared_ptr<Packs::DataManager::SavedRecord>(set));
    }
    return set->values;
}

}  // namespace GameComponents::StoreGameManager

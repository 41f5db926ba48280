// Reading and storing the current ball theme.
#include "progression/BallThemeManager.h"

#include "platform/core/Random.h"

namespace Tolvaris::GameComponents::BallThemeManager {

std::string BallThemeManager::CurrentBallThemeId() {
    // Serves both a missing storage and a missing entry; it is empty when there is no default
    // theme.
    const std::string fallback = defaultTheme ? defaultTheme->Id() : std::string();
    Packs::DataManager::IDataStorage* storage = dataStore.Value();
    return storage ? storage->GetData<std::string>(kCurrentBallThemeKey, fallback) : fallback;
}

BallTheme* BallThemeManager::GetBallTheme(const std::string& id) const {
    for (BallTheme* theme : themes) {
        if (theme && theme->Id() == id) return theme;
    }
    // Can be null when no default theme is set, so callers have to test the result.
    return defaultTheme;
}

void BallThemeManager::SetCurrentBallTheme(BallTheme& theme) {
    // Stored before the event is raised, because listeners read the new state back: the shop list
    // asks alreadyBuyThisTheme while it rebuilds its rows.
    setCurrentTheme(theme.Id());
    OnCurrentBallThemeChanged.Invoke(theme);
}

void BallThemeManager::setCurrentTheme(const std::string& themeID) {
    Packs::DataManager::IDataStorage* storage = dataStore.Value();
    if (!storage) return;
    storage->SetData(kCurrentBallThemeKey, Packs::DataManager::DataValue(themeID));
    // The theme's id is itself the key of the bought flag, so no theme may be named like
    // kCurrentBallThemeKey or like another entry of the storage.
    storage->SetData(themeID, Packs::DataManager::DataValue(true));
}

bool BallThemeManager::alreadyBuyThisTheme(const BallTheme& theme) {
    // The default theme counts as bought without a stored flag, and even without a storage.
    if (defaultTheme && theme.Id() == defaultTheme->Id()) return true;
    Packs::DataManager::IDataStorage* storage = dataStore.Value();
    return storage && storage->GetData<bool>(theme.Id(), false);
}

void BallThemeManager::TestSelectRandomTheme() {
    if (themes.empty()) return;
    BallTheme* theme = themes[Platform::Random::Range(0, static_cast<int>(themes.size()))];
    // A null entry may be drawn; the current theme then stays as it is.
    if (theme) SetCurrentBallTheme(*theme);
}

}  // namespace Tolvaris::GameComponents::BallThemeManager

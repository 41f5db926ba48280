// Building the shop's theme rows from the manager's list and the stored purchases.
#include "progression/BallPackShopList.h"

#include <vector>

// Fills the shop's grid with theme rows, discarding the old ones each time because a change of
// current theme alters the status of more than one row. Start does the first fill; between
// OnEnable and OnDisable a subscription to the manager repeats it on each theme change.
void BallPackShopList::Start() {
    if (!ballThemeManager) return;
    if (BallTheme* current = ballThemeManager->CurrentBallTheme()) UpdateUI(*current);
}

void BallPackShopList::OnEnable() {
    if (!Require(ballThemeManager != nullptr, "a ball theme manager (ballThemeManager)")) return;
    _themeChanged = ballThemeManager->SubscribeOnCurrentBallThemeChanged([this](BallTheme& theme) { UpdateUI(theme); });
}

void BallPackShopList::OnDisable() { _themeChanged.Reset(); }

void BallPackShopList::UpdateUI(BallTheme& currentTheme) {
    Platform::SceneObject* root = gridRoot.Get();
    if (root) {
        // Gathered before the first Destroy, so the index loop does not depend on how destroying a
        // row affects the child count.
        std::vector<Platform::SceneObject*> rows;
        for (size_t i = 0; i < root->ChildCount(); ++i) rows.push_back(&root->Child(i));
        for (Platform::SceneObject* row : rows) row->Destroy();
    }
    // The old rows are gone by now, so an empty theme list or a missing template leaves the grid
    // empty.
    if (!ballThemeManager || ballThemeManager->GetListBallThemes().empty() || !root || !_ballPackItemUi) return;
    for (BallTheme* theme : ballThemeManager->GetListBallThemes()) {
        if (!theme) continue;
        Platform::SceneObject& row = _ballPackItemUi->Instantiate(root);
        row.GetTransform().SetLocalPosition({0, 0, 0});
        row.GetTransform().SetLocalScale({1, 1, 1});
        auto* item = row.GetComponent<BallPackShopItem>();
        if (!item) continue;
        item->UpdateUI(*theme);
        item->UpdateSelectedTheme(GetThemeStatus(*theme, currentTheme.Id()));
        // The row keeps a pointer to this list's own event, so the list must outlive the row's use
        // of it.
        item->actionUseBallPackItem = &clickUseBallPackItem;
        item->alreadyUsePackItems = &alreadyUsePackItems;
    }
}

// The current theme is tested first because making it current also records it as bought; the other
// order would report it as BOUGHT.
ThemeStatusType BallPackShopList::GetThemeStatus(const BallTheme& item, const std::string& currentThemeId) {
    if (item.Id() == currentThemeId) return ThemeStatusType::CURRENT;
    if (ballThemeManager && ballThemeManager->alreadyBuyThisTheme(item)) return ThemeStatusType::BOUGHT;
    return ThemeStatusType::NORMAL;
}

// Filling the level list, scrolling it to the level to play, and its cells for the keyboard.
#include "screens/LevelListUI.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/widgets/Button.h"
#include "screens/LevelItemUi.h"
#include "screens/LevelsManager.h"

// Fills the recycling level list, scrolls it to the level to play and answers the keyboard's
// questions about its cells. A cell's number is its level index, and the list's map of showing
// items links that number to a button. Cells out of view may have no item, so Reveal scrolls and
// refreshes the list before it looks the button up.
void LevelListUI::Start() {
    Packs::LazyLoadView::LazyLoadView* list = lazyLoadView.Get();
    LevelsManager* manager = levelsManager.Get();
    if (!list || !manager) return;
    list->Setup<LevelItemUi>(manager->TotalLevelCount(), [](int index, LevelItemUi& item) {
        item.UpdateUI(index);
        item.GetTransform().SetLocalScale({1, 1, 1});
        item.Active();
    });
    StartRoutine(IeMoveToCurrentLevel());
}

Platform::FrameRoutine LevelListUI::IeMoveToCurrentLevel() {
    Packs::LazyLoadView::LazyLoadView* list = lazyLoadView.Get();
    Platform::RectTransform* scrolled = content.Get();
    const Platform::RectTransform* window = viewPort.Get();
    if (list && scrolled && window && levelIndex && list->ListViewConfig()) {
        // Where the menu's play button leads, which may be the one after the stored level.
        const LevelsManager* manager = levelsManager.Get();
        const int level = manager ? manager->LevelToPlay() : levelIndex->Value();
        const float y = list->ListViewConfig()->GetAnchoredPosition(level).y;
        const Platform::Vector2 at = scrolled->AnchoredPosition();
        // Kept inside the content, so that the first and last levels do not open on empty space.
        const float room = std::max(0.0f, scrolled->Size().y - window->Size().y);
        // Cell positions run downwards as negative y. With the content at 0, a cell at -1000 and a
        // window 800 high, the target is 0 + 1000 - 400 = 600, which puts the cell's top edge
        // mid-window.
        scrolled->SetAnchoredPosition({at.x, std::clamp(at.y - y - window->Size().y / 2, 0.0f, room)});
    }
    co_await Platform::NextFrame();
}

int LevelListUI::CellCount() const {
    const LevelsManager* manager = levelsManager.Get();
    return manager ? manager->TotalLevelCount() : 0;
}

// At least 1, even without a grid, so that callers can divide by it.
int LevelListUI::ColumnCount() const { return grid ? std::max(1, grid->columnCount) : 1; }

int LevelListUI::CellOf(const Platform::Button& button) const {
    const auto* item = button.Owner().GetComponent<LevelItemUi>();
    const Packs::LazyLoadView::LazyLoadView* list = lazyLoadView.Get();
    if (!item || !list) return -1;
    const auto& shown = list->ShowingItems();
    const auto it = shown.find(item->CurrentLevelIndex());
    // An item keeps the last level number it was given, so the list must also be showing this very
    // item under that number; otherwise the button has no cell.
    return it != shown.end() && it->second == item ? item->CurrentLevelIndex() : -1;
}

bool LevelListUI::Focusable(int cell) const {
    const int next = levelResults ? levelResults->BiggestLevelIndexPassed() + 1 : 0;
    // With level index 4 the biggest passed, cells 0 to 5 take the focus, as far as the list has
    // them.
    return cell >= 0 && cell < CellCount() && cell <= next;
}

int LevelListUI::EntryCell() const {
    if (const LevelsManager* manager = levelsManager.Get()) return manager->LevelToPlay();
    const int next = levelResults ? levelResults->BiggestLevelIndexPassed() + 1 : 0;
    const int stored = levelIndex ? levelIndex->Value() : next;
    return std::clamp(stored >= 0 && stored <= next ? stored : next, 0, std::max(0, CellCount() - 1));
}

Platform::Button* LevelListUI::ButtonOf(int cell) const {
    const Packs::LazyLoadView::LazyLoadView* list = lazyLoadView.Get();
    if (!list) return nullptr;
    const auto& shown = list->ShowingItems();
    const auto it = shown.find(cell);
    // Null for a cell with no item at the moment; Reveal brings it into view first.
    return it == shown.end() ? nullptr : it->second->GetSceneObject().GetComponent<Platform::Button>();
}

Platform::Button* LevelListUI::Reveal(int cell) {
    Platform::ScrollRect* scroll = scrollRect.Get();
    const Platform::RectTransform* scrolled = content.Get();
    const Platform::RectTransform* window = viewPort.Get();
    Packs::LazyLoadView::LazyLoadView* list = lazyLoadView.Get();
    if (!scroll || !scrolled || !window || !list || !grid || cell < 0 || cell >= CellCount()) return nullptr;
    // Distances down from the content's top: the cell's, and the window's over the content.
    const float top = -grid->GetAnchoredPosition(cell).y;
    const float bottom = top + grid->spacing.y;
    const float hidden = scrolled->Size().y - window->Size().y;
    const float shownFrom = scrolled->AnchoredPosition().y;
    float from = shownFrom;
    // The window moves just far enough. A cell from 900 to 1100 under a window showing 0 to 800
    // gives 1100 - 800 = 300; under one starting at 1000 it gives 900.
    if (top < from) from = top;
    else if (bottom > from + window->Size().y) from = bottom - window->Size().y;
    // Content no taller than the window has nothing to scroll and would make the divisor below 0
    // or negative.
    if (hidden > 0 && from != shownFrom) {
        scroll->StopMovement();
        // The normalized position is 1 at the top and 0 at the bottom: 300 of 1200 hidden gives 1
        // - 0.25 = 0.75.
        scroll->SetVerticalNormalizedPosition(1 - std::clamp(from, 0.0f, hidden) / hidden);
    }
    // Must come before the lookup, so that the items match the new scroll position.
    list->TriggerUpdateView();
    return ButtonOf(cell);
}

// Filling the level list and scrolling it to the level to play.
#include "screens/LevelListUI.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "screens/LevelItemUi.h"
#include "screens/LevelsManager.h"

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
        scrolled->SetAnchoredPosition({at.x, std::clamp(at.y - y - window->Size().y / 2, 0.0f, room)});
    }
    co_await Platform::NextFrame();
}

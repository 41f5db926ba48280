// The level list of the menu: every level of the level mode in a recycling grid, opened scrolled
// to the level to play.
#pragma once

#include "data/SavedDataObjects.h"
#include "platform/core/Component.h"
#include "platform/core/FrameRoutine.h"
#include "platform/core/Object.h"
#include "platform/widgets/RectTransform.h"
#include "ui/LazyLoadView.h"

class LevelsManager;

class LevelListUI : public Platform::Component {
public:
    void Start() override;

    Packs::DataManager::SavedDataIntObject* levelIndex = nullptr;  // the stored level to play
    Platform::ObjectPtr<Packs::LazyLoadView::LazyLoadView> lazyLoadView;
    Platform::ObjectPtr<Platform::RectTransform> content;   // the scrolled content
    Platform::ObjectPtr<Platform::RectTransform> viewPort;  // the visible window
    Platform::ObjectPtr<LevelsManager> levelsManager;        // the level count and the level the list opens at

private:
    Platform::FrameRoutine IeMoveToCurrentLevel();
};

// The level list of the menu: every level of the level mode in a recycling grid, opened scrolled
// to the level to play; the keyboard moves in it cell by cell over the levels that can be played.
#pragma once

#include "data/SavedDataObjects.h"
#include "platform/core/Component.h"
#include "platform/core/FrameRoutine.h"
#include "platform/core/Object.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/ScrollRect.h"
#include "progression/MapResultSavedObject.h"
#include "ui/KeyboardGroup.h"
#include "ui/LazyLoadView.h"
#include "ui/VerticalGridViewConfig.h"

class LevelsManager;

class LevelListUI : public Platform::Component, public Packs::Popup::IKeyboardGrid {
public:
    void Start() override;

    // The keyboard's grid: a cell is a level; the passed levels and the next one take the focus.
    int CellCount() const override;
    int ColumnCount() const override;
    int CellOf(const Platform::Button& button) const override;
    bool Focusable(int cell) const override;
    // The level to play.
    int EntryCell() const override;
    Platform::Button* ButtonOf(int cell) const override;
    // Scrolls the list the least that shows the whole cell, through the scroll area.
    Platform::Button* Reveal(int cell) override;

    Packs::DataManager::SavedDataIntObject* levelIndex = nullptr;  // the stored level to play
    Tolvaris::GameComponents::MapResultSavedObject::MapResultSavedObject* levelResults = nullptr;
    const Packs::LazyLoadView::VerticalGridViewConfig* grid = nullptr;  // the cells' layout
    Platform::ObjectPtr<Packs::LazyLoadView::LazyLoadView> lazyLoadView;
    Platform::ObjectPtr<Platform::ScrollRect> scrollRect;
    Platform::ObjectPtr<Platform::RectTransform> content;   // the scrolled content
    Platform::ObjectPtr<Platform::RectTransform> viewPort;  // the visible window
    Platform::ObjectPtr<LevelsManager> levelsManager;        // the level count and the level the list opens at

private:
    Platform::FrameRoutine IeMoveToCurrentLevel();
};

// The run-long pieces of the menu scene: the level grid's layout and the level button template.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Prefab.h"
#include "scenes/MenuLayout.h"
#include "ui/VerticalGridViewConfig.h"

namespace BrickVolley {

class GameAssets;
class ScreenAssets;
class UiAssets;
struct MenuContext;

// Adds screens of other parts of the game to every menu: popups and buttons of the bottom row.
using MenuExtension = std::function<void(MenuContext&)>;

class MenuAssets {
public:
    explicit MenuAssets(const MenuLayout& layout);
    ~MenuAssets();

    const MenuLayout& Layout() const { return _layout; }
    Packs::LazyLoadView::VerticalGridViewConfig& LevelGrid() { return _levelGrid; }
    // One level button (LevelItemUi) with its looks, wired to the run's assets; made on first use.
    const Platform::Prefab& LevelItem(GameAssets& game, ScreenAssets& screens);
    // One mark of the reward bar (RewardLabelView): its diamonds over a notch, lit once passed.
    const Platform::Prefab& RewardMark(UiAssets& ui);
    // One flying diamond (IconFlyView) of the icon fly layers, in screen pixels.
    const Platform::Prefab& FlyingDiamond(UiAssets& ui);
    // Runs in every menu built from now on, in the order added, after the menu's own pieces.
    void AddExtension(MenuExtension extension) { _extensions.push_back(std::move(extension)); }
    const std::vector<MenuExtension>& Extensions() const { return _extensions; }

private:
    MenuLayout _layout;
    Packs::LazyLoadView::VerticalGridViewConfig _levelGrid;
    std::unique_ptr<Platform::Prefab> _levelItem;
    std::unique_ptr<Platform::Prefab> _rewardMark;
    std::unique_ptr<Platform::Prefab> _flyingDiamond;
    std::vector<MenuExtension> _extensions;
};

}  // namespace BrickVolley

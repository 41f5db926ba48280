// The configuration assets of the screens around the field: the UI pieces, the registries through
// which popups reach the level loader and the game controller, and the scene switcher.
#pragma once

#include <memory>

#include "platform/core/Asset.h"
#include "scenes/MenuAssets.h"
#include "scenes/RewardAssets.h"
#include "scenes/ServiceAssets.h"
#include "scenes/ScreenLayout.h"
#include "scenes/UiAssets.h"
#include "screens/GameController.h"
#include "screens/LevelLoaderHelper.h"
#include "screens/SceneLoadManager.h"

namespace BrickVolley {

// Made once for the run, before the engine, and outlives it.
class ScreenAssets {
public:
    // Problems with the sound set are logged; the game then plays silently.
    explicit ScreenAssets(const UiStyle& style, const ScreenLayout& layout = ScreenLayout::Shipped());
    ~ScreenAssets();

    UiAssets& Ui() { return _ui; }
    // Prices, bonuses, gifts and the reward bar of assets/config/economy.json.
    RewardAssets& Rewards() { return _rewards; }
    // The menu's layout and level button template.
    MenuAssets& Menu() { return _menu; }
    const ScreenLayout& Layout() const { return _layout; }
    // The sound set of assets/config/sounds.json: clips, the manager event, the anti-repeat asset.
    Platform::AssetRegistry& Sounds() { return _sounds; }
    Tolvaris::GameComponents::GameController::GameControllerInstance& Controller() { return _controller; }
    Tolvaris::GameComponents::AutoPlayLastLevel::LevelLoaderInstance& Loader() { return _loader; }
    Tolvaris::GameComponents::SceneLoadManager::SceneLoadManager& SceneLoader() { return _sceneLoader; }
    // Ads, reminders, share and rate (assets/config/services.json).
    ServiceAssets& Services() { return _services; }
    // Bool "Shooting": the bottom bar's "Shooting" look fades in while balls fly, "Ready" otherwise.
    const Platform::AnimatorController& ModeSwitch() const { return *_modeSwitch; }
    // A banner that pops in and fades out over BannerSeconds.
    const Platform::AnimatorController& Banner() const { return *_banner; }
    float BannerSeconds() const { return _layout.banners.seconds; }
    // A looping burst (grow and fade), each copy starting at a random point of its cycle.
    const Platform::AnimatorController& Firework() const { return *_firework; }

private:
    UiAssets _ui;
    RewardAssets _rewards;
    MenuAssets _menu{MenuLayout::Shipped()};
    ScreenLayout _layout;
    Platform::AssetRegistry _sounds;
    Tolvaris::GameComponents::GameController::GameControllerInstance _controller;
    Tolvaris::GameComponents::AutoPlayLastLevel::LevelLoaderInstance _loader;
    Tolvaris::GameComponents::SceneLoadManager::SceneLoadManager _sceneLoader;
    ServiceAssets _services;
    // Held by pointer: their header's names clash with the input layer's in files that use both.
    std::unique_ptr<Platform::AnimationClip> _readyClip, _shootingClip, _bannerClip, _fireworkClip;
    std::unique_ptr<Platform::AnimatorController> _modeSwitch, _banner, _firework;
};

}  // namespace BrickVolley

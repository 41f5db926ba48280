// The screens' animations.
#include "scenes/ScreenAssets.h"

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"
#include "platform/render/AnimationClip.h"
#include "platform/render/AnimatorController.h"
#include "scenes/GameAssets.h"
#include "screens/RandomFrame.h"
#include "services/SoundManagerEvent.h"
#include "services/SoundSet.h"
#include "ui/PopupManager.h"

namespace BrickVolley {

// Builds the run-wide assets around the play field: animation clips, the controllers that play
// them, the sound set, and the event bindings for reward popups and button presses. Controllers
// receive their clips as raw pointers, so the clips are declared before them in the class and are
// destroyed after them. Problems in the sound file are collected and logged without stopping
// construction.
ScreenAssets::ScreenAssets(const UiStyle& style, const ScreenLayout& layout)
    : _ui(style),
      _layout(layout),
      _services(GameAssets::DefaultFolder() / "config" / "services.json"),
      _readyClip(std::make_unique<Platform::AnimationClip>("ReadyLook", 0.15f)),
      _shootingClip(std::make_unique<Platform::AnimationClip>("ShootingLook", 0.15f)),
      _bannerClip(std::make_unique<Platform::AnimationClip>("Banner", layout.banners.seconds)),
      _fireworkClip(std::make_unique<Platform::AnimationClip>("Firework", 1.4f, true)),
      _modeSwitch(std::make_unique<Platform::AnimatorController>("ModeSwitch")),
      _banner(std::make_unique<Platform::AnimatorController>("Banner")),
      _firework(std::make_unique<Platform::AnimatorController>("Firework")) {
    _controller.SetName("GameControllerInstance");
    _loader.SetName("LevelLoaderInstance");
    _sceneLoader.SetName("SceneLoadManager");
    // The services keep a pointer to this catalog, reached through _ui, which is declared before
    // them and so outlives them.
    _services.UseTexts(_ui.Texts());

    // Both clips key both looks, so each is a full cross-fade: halfway through, at 0.075 s, either
    // look is about half visible.
    _readyClip->Alpha("Shooting", {{0, 1}, {0.15f, 0}}).Alpha("Ready", {{0, 0}, {0.15f, 1}});
    _shootingClip->Alpha("Shooting", {{0, 0}, {0.15f, 1}}).Alpha("Ready", {{0, 1}, {0.15f, 0}});
    _modeSwitch->AddParameter("Shooting");
    _modeSwitch->AddState("Ready", _readyClip.get());
    _modeSwitch->AddState("Shooting", _shootingClip.get());
    _modeSwitch->SetDefaultState("Ready");
    _modeSwitch->AddTransition({"Ready", "Shooting", {{"Shooting", true}}});
    _modeSwitch->AddTransition({"Shooting", "Ready", {{"Shooting", false}}});

    // In quickly, a while on screen, then out over the last 0.4 s.
    const float shown = layout.banners.seconds;
    // With the default 1.6 s the banner is opaque from 0.2 to 1.2 s. The layout's minimum of 0.6 s
    // puts the fade-out's start right at 0.2 s; anything shorter would put the keys out of order.
    _bannerClip->Alpha("", {{0, 0}, {0.2f, 1}, {shown - 0.4f, 1}, {shown, 0}})
        .Scale("", {{0, {0.7f, 0.7f, 1}}, {0.25f, {1.05f, 1.05f, 1}}, {0.4f, {1, 1, 1}}});
    _banner->AddState("Show", _bannerClip.get());
    // Alpha is 0 at both ends of the loop, which hides the jump in scale from 1.5 back to 0.2.
    _fireworkClip->Scale("", {{0, {0.2f, 0.2f, 1}}, {0.5f, {1.2f, 1.2f, 1}}, {1.4f, {1.5f, 1.5f, 1}}})
        .Alpha("", {{0, 0}, {0.1f, 1}, {0.8f, 0.8f}, {1.4f, 0}});
    _firework->AddState("Burst", _fireworkClip.get()).AddBehaviour<Harnoth::GameComponents::FireWork::RandomFrame>();

    // Diamond rewards open the reward popup of whatever scene is showing.
    _rewards.DiamondReward().actionShowPopup.Bind([this] {
        using Tolvaris::GameComponents::Popups::PopupGetDiamondReward::PopupGetDiamondReward;
        // Looked up at each event rather than at binding time, because the manager changes with
        // the scene. Without a manager or this popup, nothing opens.
        Packs::Popup::PopupManager* manager = _ui.Popups().PopupManager.Get();
        if (PopupGetDiamondReward* popup = manager ? manager->GetPopup<PopupGetDiamondReward>() : nullptr) popup->Open();
    });

    std::vector<std::string> errors;
    Packs::SoundManager::SoundSet::Load(GameAssets::DefaultFolder() / "config" / "sounds.json", _sounds, errors);
    for (const std::string& error : errors) Platform::Log::Error("Configuration: " + error);
    // Every button's press sound.
    auto* soundEvent = _sounds.Find<Packs::SoundManager::SoundManagerEvent>("SoundManagerEvent");
    const auto* click = _sounds.Find<Platform::AudioClip>("Click");
    // Bound only when both assets were found, so the handler needs no null checks of its own.
    if (soundEvent && click) _ui.PressSound().playSoundEvent.Bind([soundEvent, click] { soundEvent->PlayEffect(click); });
}

// Defined here because unique_ptr needs the complete clip and controller types to delete them.
ScreenAssets::~ScreenAssets() = default;

}  // namespace BrickVolley

// Sound managers and sound bindings.
#include "scenes/SceneSound.h"

#include "board/MapGenerator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"
#include "scenes/GameAssets.h"
#include "scenes/ScreenAssets.h"
#include "services/SoundManager.h"
#include "services/SoundManagerEvent.h"
#include "services/SoundPlayEffectAntiImmediately.h"

namespace BrickVolley {

using namespace Packs::SoundManager;

namespace {
// The play field's sounds, subscribed while the field lives.
class FieldSounds : public Platform::Component {
public:
    // generator has to be set by the time this runs, or nothing is subscribed. The handlers use
    // this object, so their connections are kept in members that OnDisable can end.
    void OnEnable() override {
        if (!Require(generator != nullptr, "a map generator (generator)")) return;
        _hit = generator->SubscribeOnBlockDecreaseHealth([this](auto&) { Play(hit); });
        _break = generator->SubscribeOnBlockExplode([this](Tolvaris::GameComponents::MapGenerator::BlockView& block) {
            // The block's full health decides, not what was left of it: MaxHealth 5 plays
            // breakClip, MaxHealth 1 plays item.
            Play(block.MaxHealth > 1 ? breakClip : item);
        });
    }
    // Ends both subscriptions, so the generator no longer calls into a disabled component;
    // enabling it again makes new ones.
    void OnDisable() override {
        _hit.Reset();
        _break.Reset();
    }
    // A clip missing from the sound set arrives as null and stays silent.
    void Play(const Platform::AudioClip* clip) {
        if (antiRepeat && clip) antiRepeat->PlayEffect(clip);
    }

    // This pointer and the four below are borrowed; AddPlaySounds fills them in after adding the
    // component.
    Tolvaris::GameComponents::MapGenerator::MapGenerator* generator = nullptr;
    SoundPlayEffectAntiImmediately* antiRepeat = nullptr;
    const Platform::AudioClip* hit = nullptr;
    const Platform::AudioClip* breakClip = nullptr;
    const Platform::AudioClip* item = nullptr;

private:
    Platform::ScopedConnection _hit;    // while enabled
    Platform::ScopedConnection _break;  // while enabled
};

// Starts the music once the scene runs.
class MusicStarter : public Platform::Component {
public:
    // Waiting for Start leaves AddSceneSound time to set both fields, which it does after adding
    // the component.
    void Start() override {
        if (soundEvent && music) soundEvent->PlayLoop(music);
    }
    SoundManagerEvent* soundEvent = nullptr;
    const Platform::AudioClip* music = nullptr;
};
}  // namespace

// Puts the effect source, the loops' child object, the manager and the music starter under one
// object. It belongs to the scene and is not kept across loads, so each scene that calls this gets
// its own, all tied to the same SoundManagerEvent asset.
void AddSceneSound(Platform::Scene& scene, GameAssets& assets, ScreenAssets& screens) {
    SoundManagerEvent* soundEvent = screens.Sounds().Find<SoundManagerEvent>("SoundManagerEvent");
    if (!soundEvent) return;
    auto& object = Platform::SceneObject::CreateIn(scene, "SoundManager");
    auto& effects = object.AddComponent<Platform::AudioSource>();
    // The source is there for effects on request and must not sound by itself when the scene
    // starts.
    effects.SetPlayOnAwake(false);
    auto& loops = Platform::SceneObject::Create("Loops", &object);
    auto& manager = object.AddComponent<SoundManager>();
    manager._effectSource = &effects;
    manager._loopStore = &loops;
    manager.soundManagerEvent = soundEvent;
    manager.soundOnSwitch = assets.Registry().Find<Packs::DataManager::SavedDataBoolObject>("SoundOn");
    manager.musicOnSwitch = assets.Registry().Find<Packs::DataManager::SavedDataBoolObject>("MusicOn");
    auto& music = object.AddComponent<MusicStarter>();
    music.soundEvent = soundEvent;
    music.music = screens.Sounds().Find<Platform::AudioClip>("Music");
}

// Field sounds become a component on the field's root, while win and lose are bound to the game
// view. If the anti-repeat asset, the manager event or the map generator is missing, none of them
// is added.
void AddPlaySounds(PlayScene& play, ScreenAssets& screens) {
    Platform::AssetRegistry& sounds = screens.Sounds();
    auto* antiRepeat = sounds.Find<SoundPlayEffectAntiImmediately>("SoundPlayEffectAntiImmediately");
    auto* soundEvent = sounds.Find<SoundManagerEvent>("SoundManagerEvent");
    if (!antiRepeat || !soundEvent || !play.field.mapGenerator) return;
    auto& field = play.field.root->AddComponent<FieldSounds>();
    field.generator = play.field.mapGenerator;
    field.antiRepeat = antiRepeat;
    field.hit = sounds.Find<Platform::AudioClip>("BallHit");
    field.breakClip = sounds.Find<Platform::AudioClip>("BlockBreak");
    field.item = sounds.Find<Platform::AudioClip>("Item");
    const Platform::AudioClip* win = sounds.Find<Platform::AudioClip>("Win");
    const Platform::AudioClip* lose = sounds.Find<Platform::AudioClip>("Lose");
    // The clip is looked up once and its pointer captured, so the sound set has to outlive the
    // game view.
    play.gameView->actionOnWin.Bind([soundEvent, win] { soundEvent->PlayEffect(win); });
    play.gameView->actionOnLoose.Bind([soundEvent, lose] { soundEvent->PlayEffect(lose); });
}

}  // namespace BrickVolley

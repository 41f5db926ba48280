// The sound of a scene: its sound manager following the saved switches, the music loop, the
// buttons' press sound, and (in play scenes) the sounds of hits, breaks, items, wins and losses.
#pragma once

#include "scenes/PlayScene.h"

namespace Platform {
class Scene;
}

namespace BrickVolley {

class GameAssets;
class ScreenAssets;

void AddSceneSound(Platform::Scene& scene, GameAssets& assets, ScreenAssets& screens);
void AddPlaySounds(PlayScene& play, ScreenAssets& screens);

}  // namespace BrickVolley

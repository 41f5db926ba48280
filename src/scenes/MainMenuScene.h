// The first scene: the title, and the ways into the three modes.
#pragma once

namespace Platform {
class Scene;
}

namespace BrickVolley {

class GameAssets;
class ScreenAssets;

void BuildMainMenu(Platform::Scene& scene, GameAssets& assets, ScreenAssets& screens);

}  // namespace BrickVolley

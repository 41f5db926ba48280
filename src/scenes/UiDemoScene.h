// The UiDemo scene: the render, input, UI and audio layers on one screen, for a look and for tests.
#pragma once

namespace Platform {
class Scene;
}

namespace BrickVolley {

void BuildUiDemo(Platform::Scene& scene);

}  // namespace BrickVolley

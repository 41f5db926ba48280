// The menu scene "Main": the level list, the modes, the diamonds, the daily bonus and the reward
// bar, the settings, help, quit and rating popups, and a row of buttons for the other screens.
#pragma once

#include <string>

#include "scenes/ProceduralSprites.h"
#include "scenes/UiBuilders.h"

namespace Platform {
class Scene;
class SceneObject;
}  // namespace Platform

namespace BrickVolley {

class GameAssets;
class ScreenAssets;

// What a menu extension (MenuAssets::AddExtension) gets while the menu is built: popups go under
// popupManagerObject (the manager starts once every extension has run), buttons into buttonRow.
struct MenuContext {
    Platform::Scene& scene;
    Platform::SceneObject& canvas;
    Platform::SceneObject& popupManagerObject;
    Platform::SceneObject& buttonRow;
    GameAssets& game;
    ScreenAssets& screens;
    bool passingThrough = false;  // the menu resumes a running game at once: nothing opens by itself
};

// A round button with its caption (a text key) at the end of the menu's bottom row.
UiBuild::ButtonParts AddMenuRowButton(MenuContext& menu, const std::string& name, ShapeKind icon,
                                      const std::string& captionKey);

void BuildMainMenu(Platform::Scene& scene, GameAssets& assets, ScreenAssets& screens);

}  // namespace BrickVolley

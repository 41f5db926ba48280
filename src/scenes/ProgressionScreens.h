// The menu's mission popup and ball shop, and the two buttons that open them.
#pragma once

#include <functional>

#include "platform/core/SceneObject.h"
#include "progression/MissionManager.h"
#include "progression/PopupMission.h"
#include "progression/PopupShopping.h"

namespace BrickVolley {

class GameAssets;
class UiAssets;

// The scene's mission list, copied from the configuration.
Packs::Mission::MissionManager& AddMissionManager(Platform::Scene& scene, GameAssets& assets, UiAssets& ui);

// Under the popup manager's object; hidden until opened. payReward, when given, pays a claimed
// reward instead of the row (the reward popup); a claim and a purchase then save at once
// through checkpoint.
struct ProgressionScreenHooks {
    std::function<void(int)> payReward;
    std::function<void()> checkpoint;
};
Packs::Mission::PopupMission& BuildMissionPopup(Platform::SceneObject& managerObject, GameAssets& assets, UiAssets& ui,
                                               const ProgressionScreenHooks& hooks);
Tolvaris::GameComponents::Popups::PopupShopping::PopupShopping& BuildShopPopup(Platform::SceneObject& managerObject,
                                                                               GameAssets& assets, UiAssets& ui,
                                                                               const ProgressionScreenHooks& hooks);

// A wide button opening the missions, with its badge while a reward waits.
void AddMissionsButton(Platform::SceneObject& parent, Platform::Vector2 position, Packs::Mission::PopupMission& popup,
                       Packs::Mission::MissionManager& missions, UiAssets& ui);
void AddShopButton(Platform::SceneObject& parent, Platform::Vector2 position,
                   Tolvaris::GameComponents::Popups::PopupShopping::PopupShopping& shop, UiAssets& ui);

}  // namespace BrickVolley

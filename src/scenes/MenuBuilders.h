// Builder helpers shared by the menu and the play scenes: icons, round icon buttons, the diamond
// counter, and the gift and diamond reward popups that pay into it.
#pragma once

#include <string>

#include "data/SavedDataObjects.h"
#include "scenes/ProceduralSprites.h"
#include "progression/PopupGetDiamondReward.h"
#include "progression/PopupGiftReceive.h"
#include "scenes/GameAssets.h"
#include "scenes/ScreenAssets.h"
#include "scenes/UiBuilders.h"

namespace BrickVolley::UiBuild {

// A sprite picture that lets the pointer through.
Platform::Image& MakeIcon(Platform::SceneObject& parent, const std::string& name, ShapeKind shape, const Box& box,
                          Platform::Color color);

// A round button with an icon, and a caption under it when captionKey is set.
ButtonParts MakeIconButton(Platform::SceneObject& parent, const std::string& name, ShapeKind shape, const Box& box,
                           UiAssets& assets, const std::string& captionKey = {});

// The player's diamonds: a pill with the diamond and the count; its "Diamond" child is where
// flying diamonds land.
Platform::SceneObject& MakeDiamondCounter(Platform::SceneObject& parent, const Box& box, GameAssets& game, UiAssets& assets);

// The player's diamonds as a saved integer; null when the assets have none.
Packs::DataManager::SavedDataIntObject* Diamonds(GameAssets& game);

struct RewardPopups {
    Tolvaris::GameComponents::Popups::PopupGiftReceive::PopupGiftReceive* gift = nullptr;
    Tolvaris::GameComponents::Popups::PopupGetDiamondReward::PopupGetDiamondReward* diamond = nullptr;
};

// The gift popup (the prizes of economy.json, each paying through the diamond reward popup) and
// the diamond reward popup, under the popup manager's object.
// A taken reward flies to counter (may be null).
RewardPopups MakeRewardPopups(Platform::SceneObject& managerObject, GameAssets& game, ScreenAssets& screens,
                              Platform::SceneObject* counter);

// The layer the diamonds fly on, over the popups: make it after the popup manager and the toasts.
void MakeIconFlyLayer(Platform::SceneObject& canvas, ScreenAssets& screens);
// A burst of diamonds from one object to another (a reward to the counter, the counter to a paid
// button); the objects must be on the canvas of the scene's icon fly layer.
void FlyDiamonds(Platform::SceneObject& from, Platform::SceneObject& to, ScreenAssets& screens);

}  // namespace BrickVolley::UiBuild

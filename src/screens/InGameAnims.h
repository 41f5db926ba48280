// The in-game display's animated pieces: the start animation, the speed-up and triple-shot
// banners, the attack animation and the switch between the ready-to-shoot and shooting looks.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/FrameRoutine.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Animator.h"

namespace Tolvaris::GameComponents::Popups::PopupInGame::StartAnim {

// Showing plays its object's animation; the animation's end (or a timer) hides it again.
class StartAnimView : public Platform::Component {
public:
    void Show();
    void Hide() { Owner().SetActive(false); }

    Platform::BoundEvent<> actionShow;  // raised before the object shows
};

}  // namespace Tolvaris::GameComponents::Popups::PopupInGame::StartAnim

namespace Tolvaris::GameComponents::Popups::PopupInGame::SpeedUpAnim {

class SpeedUpAnim : public Platform::Component {
public:
    void Show();
    void Hide() { Owner().SetActive(false); }

    Platform::BoundEvent<> actionShow;  // raised before the object shows
};

}  // namespace Tolvaris::GameComponents::Popups::PopupInGame::SpeedUpAnim

namespace Tolvaris::GameComponents::Popups::PopupInGame::TripleShotAnim {

// Announces a tripled shot, however it came: freed rows, bought, or after a continue.
class TripleShotAnim : public Platform::Component {
public:
    void Show() { Owner().SetActive(true); }
    void Hide() { Owner().SetActive(false); }
};

}  // namespace Tolvaris::GameComponents::Popups::PopupInGame::TripleShotAnim

namespace Tolvaris::GameComponents::Popups::PopupInGame::AttackBallAnim {

class AttackBlocksAnim : public Platform::Component {
public:
    void Show() { Owner().SetActive(true); }
    // Its animation plays; HideAndRunCallBack follows animLength seconds later.
    void OnEnable() override;
    // The attack animation's end: hides it, then the attack itself happens.
    void HideAndRunCallBack();

    Platform::BoundEvent<> callBack;
    float animLength = 0.8f;  // editor: seconds of game time the animation plays

private:
    Platform::FrameRoutine IeWaitAnimEnd();
};

}  // namespace Tolvaris::GameComponents::Popups::PopupInGame::AttackBallAnim

namespace Tolvaris::GameComponents::Popups::PopupInGame::SwitchModeAnim {

class ModeSwitchAnimView : public Platform::Component {
public:
    // The animator's bool parameter "Shooting".
    void SetShooting(bool shooting);

    Platform::ObjectPtr<Platform::Animator> anim;
};

}  // namespace Tolvaris::GameComponents::Popups::PopupInGame::SwitchModeAnim

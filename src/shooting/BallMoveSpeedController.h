// Raises the shared ball speed step by step while a shot lasts, and drops it back when it ends.
#pragma once

#include "data/SavedDataObjects.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/FrameRoutine.h"
#include "shooting/ICanonView.h"

namespace Tolvaris::GameComponents::BallMoveSpeedController {

class BallMoveSpeedController : public Platform::Component {
public:
    // Announces an increase (also one that the cap left without effect).
    void OnTriggerIncrease();
    // Shot time gathered since the last increase.
    float TimeWaitToIncrease() const { return _timeWaitToIncrease; }

    // Every shot starts at minSpeed; enabling sets it and starts the per-frame routine.
    void OnEnable() override;
    void OnDisable() override;

    CanonView::ICanonView* canonView = nullptr;                  // tells whether a shot is running
    Packs::DataManager::SavedDataFloatObject* moveSpeed = nullptr;  // the shared ball speed
    float minSpeed = 10;                                         // speed at the start of every shot
    float maxSpeed = 20;                                         // highest speed
    float increaseStep = 1;                                      // added at every increase
    float timeToIncrease = 1;                                    // shot seconds between two increases
    Platform::BoundEvent<> onTriggerIncrease;                    // fired at every increase

private:
    Platform::FrameRoutine IeControlSpeed();
    void Step();
    // To [minSpeed, maxSpeed]; a reversed pair from the editor ends at maxSpeed instead of failing.
    float ClampSpeed(float speed) const;

    float _timeWaitToIncrease = 0;      // see TimeWaitToIncrease
    Platform::RoutineHandle _routine;   // the running IeControlSpeed
};

}  // namespace Tolvaris::GameComponents::BallMoveSpeedController

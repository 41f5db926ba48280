// One ball on the field: launched at the shared speed, kept at it and never flatter than a minimum.
#pragma once

#include "board/IBallView.h"
#include "data/SavedDataObjects.h"
#include "platform/core/FrameRoutine.h"
#include "platform/physics/Rigidbody2D.h"
#include "ui/ObjPooler.h"

namespace Tolvaris::GameComponents::BallView {

class BallView : public Packs::PoolerPack::ObjPooler, public IBallView {
public:
    // Places the ball, activates it and sets its velocity to the shared speed along direction
    // (at rest for a zero direction).
    void Shoot(Platform::Vector3 position, Platform::Vector2 direction);
    // Shows the ball and starts its speed keeper, which ends when the ball is hidden.
    void Active() override;
    Platform::Vector3 WorldPosition() const override;
    // One correction of the velocity, as the keeper runs it each frame.
    void FixVelocity();

    Platform::Rigidbody2D* rb = nullptr;                                 // moves the ball
    Packs::DataManager::SavedDataFloatObject* moveSpeed = nullptr;      // the shared speed
    float minHorizontalAngle = 10;                                      // degrees

private:
    Platform::FrameRoutine IeFixVelocity();
    float Speed() const { return moveSpeed ? moveSpeed->Value() : 0.0f; }
};

}  // namespace Tolvaris::GameComponents::BallView

// What the game and the field's helpers ask of the cannon.
#pragma once

#include "platform/core/Math.h"

namespace Tolvaris::GameComponents::CanonView {

class ICanonView {
public:
    virtual ~ICanonView() = default;
    // Recalls every ball, then holds ballCount balls at the start point.
    virtual void Setup(int ballCount) = 0;
    // Fires the whole count along direction, one ball per interval; refused while a shot runs.
    virtual void Shoot(Platform::Vector2 direction) = 0;
    virtual Platform::Vector2 WorldPosition() const = 0;
    virtual void SetWorldPosition(Platform::Vector2 position) = 0;
    virtual Platform::Vector2 ShootPoint() const = 0;
    // Balls are still being fired.
    virtual bool Shooting() const = 0;
    // Some ball is still on the field.
    virtual bool Bouncing() const = 0;
    // x clamped to the cannon's limits.
    virtual void UpdateCanonPosition(float x) = 0;
    // Held + flying + still to be fired.
    virtual int BallCountRemain() const = 0;
};

}  // namespace Tolvaris::GameComponents::CanonView

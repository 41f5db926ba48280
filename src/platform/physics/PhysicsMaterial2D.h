// Surface response of a collider: how much it bounces and how much it grips.
#pragma once

namespace Platform {

// Box2D mixes two touching materials: the larger bounciness wins, friction is the geometric mean,
// so a ball with bounce 1 and friction 0 bounces without loss off anything.
struct PhysicsMaterial2D {
    float friction = 0.4f;  // 0 slides freely
    float bounciness = 0;   // 1 keeps the whole normal speed
};

}  // namespace Platform

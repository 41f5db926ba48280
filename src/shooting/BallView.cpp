// Launch and speed keeping.
#include "shooting/BallView.h"

#include <cmath>

#include "platform/core/SceneObject.h"

namespace Tolvaris::GameComponents::BallView {

using Platform::Vector2;

// Launches a ball and then holds its velocity. Shoot places and activates it, which starts the
// keeper routine, and sets the first velocity. From the next frame on, FixVelocity corrects what
// the physics made of it, reading the shared speed anew, so a speed change also reaches balls in
// flight.
void BallView::Shoot(Platform::Vector3 position, Vector2 direction) {
    GetTransform().SetPosition({position.x, position.y, 0});
    if (rb) rb->SetPosition({position.x, position.y});
    Active();
    if (!rb) return;
    const float length = direction.Magnitude();
    rb->SetVelocity(length > 1e-5f ? direction / length * Speed() : Vector2());
}

void BallView::Active() {
    ObjPooler::Active();
    StartRoutine(IeFixVelocity());
}

Platform::Vector3 BallView::WorldPosition() const { return GetTransform().Position(); }

void BallView::FixVelocity() {
    if (!rb) return;
    const Vector2 velocity = rb->Velocity();
    float vx = velocity.x;
    float vy = velocity.y;
    const float speed = Speed();
    // The least vertical part: 10 degrees at speed 10 give about 1.74.
    const float minVy = std::fabs(std::sin(minHorizontalAngle * 0.017453292f) * speed);
    bool changed = false;
    if (std::fabs(vy) < minVy) {
        // Keeps the vertical direction, with 0 counted as upwards: at a minimum of 1.74, -0.5
        // becomes -2.24.
        vy += minVy * (vy >= 0 ? 1.0f : -1.0f);
        changed = true;
    }
    const float length = std::sqrt(vx * vx + vy * vy);
    if (std::fabs(length - speed) > 0.1f) {
        rb->SetVelocity(length > 1e-5f ? Vector2(vx, vy) / length * speed : Vector2());
    } else if (changed) {
        rb->SetVelocity({vx, vy});
    }
}

Platform::FrameRoutine BallView::IeFixVelocity() {
    co_await Platform::NextFrame();
    while (true) {
        FixVelocity();
        co_await Platform::NextFrame();
    }
}

}  // namespace Tolvaris::GameComponents::BallView

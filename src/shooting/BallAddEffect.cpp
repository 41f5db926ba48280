// Marker flight and the generator that starts markers.
#include "shooting/BallAddEffect.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

namespace Tolvaris::GameComponents::BallAddEffectView {

using Platform::Vector3;

// Lends out pooled markers and flies them from a given point to the cannon's shoot point. A
// request made through the shared instance object is forwarded to the generator that registered
// itself there on enable. The generator takes a marker from its pool and hands it a start and a
// function giving the target; the marker's own routine then runs the flight and hides it.
void BallAddEffectView::Play(Vector3 start, std::function<Vector3()> target) {
    GetTransform().SetPosition(start);
    Active();
    StartRoutine(IeFly(start, std::move(target)));
}

Platform::FrameRoutine BallAddEffectView::IeFly(Vector3 start, std::function<Vector3()> target) {
    co_await Platform::WaitSeconds(idleTime);
    const float distance = (target() - start).Magnitude();
    // Fixed once, after the wait: 10 units at speed 20 take 0.5 s, and a target that moves later
    // bends the path without changing the time. A speed of 0 or less arrives at once.
    const float duration = moveSpeed > 0 ? distance / moveSpeed : 0;
    float t = 0;
    while (true) {
        const float share = duration > 0 ? Platform::Mathf::Clamp01(t / duration) : 1.0f;
        GetTransform().SetPosition(Vector3::Lerp(start, target(), share));
        if (share >= 1) break;
        co_await Platform::NextFrame();
        t += Platform::Time::DeltaTime();
    }
    co_await Platform::NextFrame();
    Inactive();
}

void BallAddEffectGeneratorInstance::Show(Vector3 worldPosition) {
    BallAddEffectGenerator* generator = Instance();
    if (!generator) {
        Platform::Log::Error("No BallAddEffectGenerator is registered");
        return;
    }
    generator->Show(worldPosition);
}

void BallAddEffectGenerator::Awake() {
    if (effectTemplate) effectTemplate->Inactive();
}

void BallAddEffectGenerator::OnEnable() {
    if (instanceObject) instanceObject->SetInstance(this);
}

bool BallAddEffectGenerator::Effecting() const {
    return effectTemplate && _pooler.GetPooler(effectTemplate).CountActive() > 0;
}

void BallAddEffectGenerator::Show(Vector3 worldPosition) {
    if (!canonView) return;
    const float floorY = canonView->ShootPoint().y;
    // With the cannon at y = -4, a point at y = -5 starts at -4.
    if (worldPosition.y < floorY) worldPosition.y = floorY;
    BallAddEffectView* marker = _pooler.GetObj(effectTemplate, &Owner());
    if (!marker) return;
    CanonView::ICanonView* cannon = canonView;
    // The function holds the bare pointer, so the cannon must outlive the flight.
    marker->Play({worldPosition.x, worldPosition.y, 0}, [cannon] {
        const Platform::Vector2 p = cannon->ShootPoint();
        return Vector3{p.x, p.y, 0};
    });
}

}  // namespace Tolvaris::GameComponents::BallAddEffectView

// The two legs of an icon's flight.
#include "ui/IconFlyView.h"

#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace Packs::IconFly {

using Platform::Vector2;
using Platform::Vector3;

// Flies one pooled icon outwards from its start and then on to the target. Setup activates it and
// starts IeUpdate, which awaits the two IEMove legs in turn, reports the arrival and then
// deactivates the icon. The callback therefore runs while the icon is still active.
void IconFlyView::Setup(Vector3 start, Vector2 direction, Vector3 target, std::function<void()> actionDone) {
    Active();
    StartRoutine(IeUpdate(start, direction, target, std::move(actionDone)));
}

Platform::FrameRoutine IconFlyView::IeUpdate(Vector3 start, Vector2 direction, Vector3 target,
                                             std::function<void()> actionDone) {
    // A random 20 to 100 percent of radiusRandom, so icons of one burst spread unevenly.
    const float r = Platform::Random::Range(0.2f, 1.0f) * radiusRandom;
    const Vector3 burst = start + Vector3{direction.x, direction.y, 0} * r;
    co_await IEMove(start, burst, timeMoveRandom, curveMoveRandom);
    co_await IEMove(burst, target, timeMoveToTarget, curveMoveTarget);
    if (actionDone) actionDone();
    Inactive();
}

// The curve is held by reference across frames, so it must outlive the leg.
Platform::FrameRoutine IconFlyView::IEMove(Vector3 p1, Vector3 p2, float time, const Platform::AnimationCurve& curve) {
    float t = 0;
    // A time of 0 or less skips the loop, which also avoids dividing by zero; the leg then sets no
    // position and takes no frame.
    while (t < time) {
        const float p = curve.Evaluate(Platform::Mathf::Clamp01(t / time));
        GetTransform().SetPosition(p1 + (p2 - p1) * p);
        co_await Platform::NextFrame();
        t += Platform::Time::DeltaTime();
    }
}

}  // namespace Packs::IconFly

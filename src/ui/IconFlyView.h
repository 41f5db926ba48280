// One flying icon: a burst leg out from the start, then a flight leg to the target, then back to its pool.
#pragma once

#include <functional>

#include "platform/core/FrameRoutine.h"
#include "platform/core/Math.h"
#include "platform/render/AnimationCurve.h"
#include "ui/ObjPooler.h"

namespace Packs::IconFly {

class IconFlyView : public Packs::PoolerPack::ObjPooler {
public:
    // Shows the icon and starts its flight; actionDone (may be empty) runs once on arrival,
    // just before the icon returns to its pool.
    void Setup(Platform::Vector3 start, Platform::Vector2 direction, Platform::Vector3 target,
               std::function<void()> actionDone);

    float timeMoveRandom = 0.3f;                 // seconds of the burst leg
    float radiusRandom = 1.5f;                   // world units: the longest burst
    float timeMoveToTarget = 0.6f;               // seconds of the flight leg
    Platform::AnimationCurve curveMoveRandom = Platform::AnimationCurve::EaseInOut(0, 0, 1, 1);  // burst progress
    Platform::AnimationCurve curveMoveTarget = Platform::AnimationCurve::EaseInOut(0, 0, 1, 1);  // flight progress

    Platform::FrameRoutine IeUpdate(Platform::Vector3 start, Platform::Vector2 direction, Platform::Vector3 target,
                                    std::function<void()> actionDone);
    // Moves from p1 towards p2 along curve over time seconds of scaled game time. The last frame
    // with t < time is the last one set, so the icon never lands exactly on p2 here.
    Platform::FrameRoutine IEMove(Platform::Vector3 p1, Platform::Vector3 p2, float time,
                                  const Platform::AnimationCurve& curve);
};

}  // namespace Packs::IconFly

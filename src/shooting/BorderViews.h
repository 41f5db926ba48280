// Border hits: where a ball touched a border, and the short effect shown there.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/FrameRoutine.h"
#include "platform/physics/Contact2D.h"
#include "ui/ObjPooler.h"
#include "ui/Pooler.h"

namespace Tolvaris::GameComponents::BorderColliderHelper {

class BorderColliderHelper : public Platform::Component, public Platform::IContactListener2D {
public:
    // Only balls count; the point is the collision's first contact.
    void OnCollisionEnter2D(const Platform::Collision2D& collision) override;

    Platform::BoundEvent<Platform::Vector2> onCollideWithBall;
};

}  // namespace Tolvaris::GameComponents::BorderColliderHelper

namespace Tolvaris::GameComponents::CollideBorderView {

// A short hit effect; it returns itself to the pool after lifeTime seconds of game time.
class EffectView : public Packs::PoolerPack::ObjPooler {
public:
    void Show(Platform::Vector3 worldPosition);

    float lifeTime = 0.35f;  // seconds shown

private:
    Platform::FrameRoutine IeHideLater();
};

class CollideBorderView : public Platform::Component {
public:
    void Awake() override;
    void ShowEffect(Platform::Vector3 worldPosition);

    EffectView* effectView = nullptr;  // the effect template

private:
    Packs::PoolerPack::Pooler _pooler;
};

}  // namespace Tolvaris::GameComponents::CollideBorderView

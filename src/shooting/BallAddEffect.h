// Ball-gain markers: they show where a ball was gained or came back and fly to the cannon.
#pragma once

#include <functional>

#include "data/InstanceObjectHelper.h"
#include "platform/core/Component.h"
#include "platform/core/FrameRoutine.h"
#include "shooting/ICanonView.h"
#include "ui/ObjPooler.h"
#include "ui/Pooler.h"

namespace Tolvaris::GameComponents::BallAddEffectView {

class BallAddEffectView : public Packs::PoolerPack::ObjPooler {
public:
    // Placed at start, waits idleTime, then flies at constant speed to the target, which is read
    // anew every frame; returns itself to the pool one frame after arriving.
    void Play(Platform::Vector3 start, std::function<Platform::Vector3()> target);

    float idleTime = 0.15f;  // seconds before it flies
    float moveSpeed = 20;    // world units per second

private:
    Platform::FrameRoutine IeFly(Platform::Vector3 start, std::function<Platform::Vector3()> target);
};

class BallAddEffectGenerator;

class BallAddEffectGeneratorInstance : public Tolvaris::GameComponents::InstanceHolder<BallAddEffectGenerator> {
public:
    // The registered generator's Show; logged when none is registered.
    void Show(Platform::Vector3 worldPosition);
};

class BallAddEffectGenerator : public Platform::Component {
public:
    void Awake() override;
    void OnEnable() override;
    // True while a marker flies: the turn waits for it.
    bool Effecting() const;
    void Show(Platform::Vector3 worldPosition);

    BallAddEffectView* effectTemplate = nullptr;               // the marker template
    CanonView::ICanonView* canonView = nullptr;                // the target
    BallAddEffectGeneratorInstance* instanceObject = nullptr;  // published here when enabled

private:
    mutable Packs::PoolerPack::Pooler _pooler;  // looking up the store may add it
};

}  // namespace Tolvaris::GameComponents::BallAddEffectView

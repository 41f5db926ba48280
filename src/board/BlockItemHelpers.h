// Item blocks: eaten at the first ball, or gone at the end of a turn in which a ball passed or bounced.
#pragma once

#include "board/BlockView.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/physics/Contact2D.h"

namespace Platform {
class Collider2D;
}

namespace Tolvaris::GameComponents::MapGenerator {

// The end-of-turn signal, sent once per turn to the blocks that want it.
class IBallBouncingDoneListener {
public:
    virtual ~IBallBouncingDoneListener() = default;
    virtual void TriggerOnBallBouncingDone() = 0;
};

class BlockItemEatHelper : public Platform::Component {
public:
    // A ball's trigger contact: act, then leave the board with OnBlockExplode.
    void TriggerOnBallTrigger(Platform::Collider2D& collider);

    BlockView* blockView = nullptr;
    Platform::BoundEvent<> actionDoIt;
    Platform::BoundEvent<Platform::Vector3> actionDoItWithWorldPosition;
};

// Shared by the pass-through and the bounce items: act at every ball, leave at the turn's end.
class AbstractOneTimeHelper : public Platform::Component, public IBallBouncingDoneListener {
public:
    void OnEnable() override { _triggered = false; }
    void TriggerOnBallBouncingDone() override;
    bool Triggered() const { return _triggered; }

    BlockView* blockView = nullptr;
    Platform::BoundEvent<> actionDoIt;
    Platform::BoundEvent<> actionTriggeredAndHide;

protected:
    void OnBall();

private:
    bool _triggered = false;  // touched this turn
};

class BlockItemOneTimeHelper : public AbstractOneTimeHelper {
public:
    void TriggerOnBallTrigger(Platform::Collider2D& collider);
};

class BlockOneTimeHelper : public AbstractOneTimeHelper {
public:
    void TriggerOnBallCollision(const Platform::Collision2D& collision);
};

}  // namespace Tolvaris::GameComponents::MapGenerator

// What the board and the game ask of the map mover.
#pragma once

namespace Tolvaris::GameComponents::MapMover {

class IMapMover {
public:
    virtual ~IMapMover() = default;
    virtual void TriggerUpdateMove() = 0;
    virtual bool Moving() const = 0;
    virtual int TargetBottomSpace() const = 0;
    virtual void SetTargetBottomSpace(int rows) = 0;
    // Rows between the bottom line and the lowest block that must be cleared; the largest int
    // when there is none.
    virtual int CurrentSpaceWithBottom() const = 0;
    virtual void SetCurrentSpaceWithBottom(int rows) = 0;
    virtual int OffsetMap() const = 0;
    // The bottom line's world y.
    virtual float WorldBottomY() const = 0;
};

}  // namespace Tolvaris::GameComponents::MapMover

// Glides the block store so that the lowest block that must be cleared stands a wanted number of
// rows above the bottom line, and hides the blocks above the top line.
#pragma once

#include <vector>

#include "board/BlockAttribute.h"
#include "board/BlockViewConfig.h"
#include "board/IMapMover.h"
#include "board/MapGenerator.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/FrameRoutine.h"
#include "platform/core/SceneObject.h"

namespace Tolvaris::GameComponents::MapMover {

class MapMover : public Platform::Component, public IMapMover {
public:
    // Asks for a move without changing the target.
    void TriggerUpdateMove() override { _needUpdateMove = true; }
    // True from the start to the end of a move; keeps its value when the mover is disabled mid-move.
    bool Moving() const override { return _moving; }
    int TargetBottomSpace() const override { return targetBottomSpace; }
    // Stores the target and asks for a move.
    void SetTargetBottomSpace(int rows) override;
    // Rows between the bottom line's first row and the anchor block, halves to the even neighbour;
    // the largest int when there is no anchor.
    int CurrentSpaceWithBottom() const override;
    // Stores the target and places the store at once: no glide, no visibility refresh, no request.
    void SetCurrentSpaceWithBottom(int rows) override;
    // Rows the store stands above (positive) or below its parent's origin.
    int OffsetMap() const override;
    float WorldBottomY() const override;

    float BlockHeight() const;
    // The lowest active block carrying the require-clear mark, or null.
    MapGenerator::BlockView* BottomBlockRequireClear() const;
    // Where the store must stand for the anchor to be space rows above the bottom line's first
    // row; the store's current position when there is no anchor.
    Platform::Vector3 GetBlockStorePositionToSetBottomSpace(int space) const;
    // Refreshes visibility and the hidden-row count, as after each step of a move.
    void OnMapMove() { UpdateBlockVisible(); }
    // Shows exactly the blocks whose top edge lies below the top line, then counts hidden rows.
    void UpdateBlockVisible();
    // Raises actionSetRowRemain with the number of distinct rows holding hidden blocks.
    void UpdateRowRemain();
    bool NeedUpdateMove() const { return _needUpdateMove; }

    // Enabling starts the move loop (which moves to the current target once) and refreshes
    // visibility; disabling stops the loop where it is.
    void OnEnable() override;
    void OnDisable() override;

    const MapGenerator::BlockViewConfig* blockViewConfig = nullptr;                  // cell height
    const BlockAttributeDefine::BlockAttributeDefine* blockAttributeDefine = nullptr;  // the require-clear mark
    MapGenerator::MapGenerator* mapGenerator = nullptr;         // source of the active blocks
    Platform::ObjectPtr<Platform::SceneObject> blockStore;      // parent of all block views; what moves
    Platform::ObjectPtr<Platform::SceneObject> bottom;          // the bottom line marker
    Platform::ObjectPtr<Platform::SceneObject> top;             // the top line marker
    int targetBottomSpace = 0;                                  // wanted rows below the anchor
    float moveSpeed = 1;                                        // glide speed, world units per second
    Platform::BoundEvent<int> actionSetRowRemain;               // receives the hidden-row count

private:
    Platform::FrameRoutine IeUpdateMove();
    Platform::FrameRoutine IeMove();

    bool _needUpdateMove = false;        // a move has been asked for
    bool _moving = false;                // see Moving
    bool _turnStep = false;              // a turn asked for the move: with no anchor it is one row down
    Platform::RoutineHandle _moveLoop;   // the running IeUpdateMove
    std::vector<int> _hiddenRows;        // UpdateRowRemain's rows, kept for their room
};

}  // namespace Tolvaris::GameComponents::MapMover

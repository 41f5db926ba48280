// What the board knows of one placed block.
#pragma once

#include <functional>
#include <vector>

#include "board/BlockAttribute.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"

namespace Tolvaris::GameComponents::MapGenerator {

// Gives callers a placed block's grid cell, health, attributes, visibility and explosion event
// through one abstract type, so they need not depend on a concrete view.
class IBlockView {
public:
    virtual ~IBlockView() = default;
    // Takes a grid column and row, not world units; a position in the scene is read back through
    // LocalPosition or WorldPosition.
    virtual void SetPosition(int blockDataPositionX, int blockDataPositionY) = 0;
    virtual Platform::Vector3 LocalPosition() const = 0;
    virtual Platform::Vector3 WorldPosition() const = 0;
    virtual Platform::Vector2Int GridPosition() const = 0;
    virtual int Health() const = 0;
    virtual void SetHealth(int value) = 0;
    virtual const std::vector<const BlockAttribute*>& Attributes() const = 0;
    virtual int BlockType() const = 0;
    // The returned connection is marked nodiscard: the caller has to hold on to it.
    [[nodiscard]] virtual Platform::ScopedConnection SubscribeOnBlockExplode(std::function<void()> callback) = 0;
    virtual void TriggerBlockExplode() = 0;
    virtual void SetEventBlockExplode(std::function<void()> callback) = 0;
    virtual void SetVisible(bool shouldVisible) = 0;
    virtual bool IsVisible() const = 0;
};

}  // namespace Tolvaris::GameComponents::MapGenerator

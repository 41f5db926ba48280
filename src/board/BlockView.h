// One numbered block: its cell, kind, health and marks; shows its health, breaks at 0.
#pragma once

#include <string>

#include "board/BlockViewConfig.h"
#include "board/IBlockView.h"
#include "platform/core/SceneObject.h"
#include "ui/ObjPooler.h"

namespace Tolvaris::GameComponents::MapGenerator {

class BlockView : public Packs::PoolerPack::ObjPooler, public IBlockView {
public:
    // Replaces the base's list: block views raise their own.
    [[nodiscard]] Platform::ScopedConnection SubscribeOnBlockDecreaseHealth(std::function<void()> callback) override;

    // Cell (x, y) at (x * width, y * height) in the block store, scaled to the cell.
    void SetPosition(int blockDataPositionX, int blockDataPositionY) override;
    Platform::Vector3 LocalPosition() const override;
    Platform::Vector3 WorldPosition() const override;
    Platform::Vector2Int GridPosition() const override { return _gridPosition; }
    int Health() const override { return _health; }
    // A lower value first raises OnBlockDecreaseHealth; then the value is stored and shown.
    void SetHealth(int value) override;
    const std::vector<const BlockAttribute*>& Attributes() const override { return attributes; }
    bool HasAttribute(const BlockAttribute* attribute) const;
    int BlockType() const override { return blockType; }
    [[nodiscard]] Platform::ScopedConnection SubscribeOnBlockExplode(std::function<void()> callback) override;
    // Back to the pool first, then OnBlockExplode: listeners no longer see it among the active.
    void TriggerBlockExplode() override;
    void TriggerBlockDecreaseHealth();
    void SetEventBlockExplode(std::function<void()> callback) override;
    void SetEventBlockDecreaseHealth(std::function<void()> callback);
    void SetVisible(bool shouldVisible) override;
    bool IsVisible() const override;

    const BlockViewConfig* blockViewConfig = nullptr;    // cell size
    std::vector<const BlockAttribute*> attributes;        // the block's marks
    Platform::BoundEvent<const std::string&> actionSetNumberString;  // health as text
    Platform::BoundEvent<int> actionSetNumber;                       // health as a number
    Platform::ObjectPtr<Platform::SceneObject> viewStore;  // what is drawn; its activity is visibility
    int blockType = 0;                                    // the kind this template stands for
    int MaxHealth = 0;                                    // health at placement
    Platform::Event<> OnBlockExplode;                     // the block broke

private:
    Platform::Vector2Int _gridPosition;  // set by SetPosition
    int _health = 0;                     // current health
};

}  // namespace Tolvaris::GameComponents::MapGenerator

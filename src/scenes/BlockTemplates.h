// The block templates of assets/config/blocks.json: one prefab per kind, with its body and helpers.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/BlockAttribute.h"
#include "board/BlockTypeToPrefabDefine.h"
#include "board/BlockViewConfig.h"
#include "platform/core/Math.h"
#include "platform/core/Prefab.h"

namespace BrickVolley {

class FieldLayout;

struct BlockKind {
    int kind = 0;
    std::string name;
    std::string role;       // "number" or "item"
    std::string helper;     // the component that reacts to balls
    std::string contact;    // "collision" or "trigger"
    std::string collider;   // "box" or "circle"
    float colliderRadius = 0.46f;
    bool requireClear = false;
    bool endlessRow = false;      // an ordinary block of endless rows
    bool endlessItem = false;     // an item that may replace an endless row's block
    bool endlessAddBall = false;  // the add-ball item of every endless row
    int healthEachSprite = 10;
    std::vector<Platform::Color> colors;  // image steps by health
    std::string laserDir;                 // empty for no laser
    int laserHealth = 1;
    std::vector<std::string> onDoIt;      // actionDoIt wiring
    std::vector<std::string> onTriggeredAndHide;
};

// Reads the kinds (kind 0, the empty cell, left out). False with the reason when malformed.
bool LoadBlockKinds(const std::filesystem::path& file, std::vector<BlockKind>& kinds, std::string& error);

// What item events can reach, set by the play scene (the running game's actions).
struct BlockActions {
    std::function<void(int)> addBall;              // +n balls
    std::function<void()> attackAllBlocks;         // weaken every block
    std::function<void(Platform::Vector3)> showBallGain;  // the ball-gain marker
};

// Owns the block prefabs of every kind and the assets they refer to.
class BlockTemplates {
public:
    BlockTemplates(const std::vector<BlockKind>& kinds, const FieldLayout& layout);

    Tolvaris::GameComponents::MapGenerator::BlockTypeToPrefabDefine& Define() { return _define; }
    const Tolvaris::GameComponents::BlockAttributeDefine::BlockAttributeDefine& AttributeDefine() const {
        return _attributeDefine;
    }
    const Tolvaris::GameComponents::MapGenerator::BlockViewConfig& ViewConfig() const { return _viewConfig; }
    BlockActions& Actions() { return _actions; }
    const std::vector<BlockKind>& Kinds() const { return _kinds; }

private:
    void BuildBlock(Platform::SceneObject& root, const BlockKind& kind) const;

    std::vector<BlockKind> _kinds;
    float _colliderSize;
    Tolvaris::GameComponents::MapGenerator::BlockViewConfig _viewConfig;
    Tolvaris::GameComponents::MapGenerator::BlockAttribute _requireClear;
    Tolvaris::GameComponents::BlockAttributeDefine::BlockAttributeDefine _attributeDefine;
    std::vector<std::unique_ptr<Platform::Prefab>> _prefabs;
    Tolvaris::GameComponents::MapGenerator::BlockTypeToPrefabDefine _define;
    BlockActions _actions;  // read when an item acts, so the scene may set them later
};

}  // namespace BrickVolley

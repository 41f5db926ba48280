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
#include "board/LaserInstance.h"
#include "platform/core/Math.h"
#include "platform/core/Prefab.h"
#include "scenes/FieldLook.h"

namespace BrickVolley {

class FieldLayout;

// What a kind looks like (its "look" in blocks.json).
struct BlockKindLook {
    std::string shape = "roundedSquare";  // "roundedSquare", "circle" or "ring"
    float cornerRadius = 0.12f;           // of the side, for rounded squares
    bool byHealth = false;                // the face follows the health gradient ("fill": "byHealth")
    bool number = false;                  // the health is written on it
    bool outlined = false;                // an outline on the board colour instead of a face
    std::string glyph;                    // inside a round icon: "+1", "horizontalLine", ... or none
    Platform::Color color;                // faces and outlines not coloured by health
};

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
    BlockKindLook look;
};

// Reads the kinds (kind 0, the empty cell, left out). False with the reason when malformed.
bool LoadBlockKinds(const std::filesystem::path& file, std::vector<BlockKind>& kinds, std::string& error);

// What item events can reach, set by the play scene (the running game's actions).
struct BlockActions {
    std::function<void(int)> addBall;              // +n balls
    std::function<void()> attackAllBlocks;         // weaken every block
    std::function<void(Platform::Vector3)> showBallGain;  // the ball-gain marker
};

// Owns the block prefabs of every kind, their hit and break effects, and the assets they refer to.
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
    // Where laser items find the board's laser view.
    Tolvaris::GameComponents::LaserView::LaserInstance& Lasers() { return _lasers; }
    // Effect templates, one per kind that has one: a flash where a number block is hit, and a
    // burst (number blocks) or a fading ring (items) where a block breaks or leaves.
    const std::vector<std::unique_ptr<Platform::Prefab>>& HitEffects() const { return _hitEffects; }
    const std::vector<std::unique_ptr<Platform::Prefab>>& BreakEffects() const { return _breakEffects; }

private:
    void BuildBlock(Platform::SceneObject& root, const BlockKind& kind);
    void BuildFace(Platform::SceneObject& root, const BlockKind& kind) const;
    void BuildHitEffect(Platform::SceneObject& root, const BlockKind& kind) const;
    void BuildBreakEffect(Platform::SceneObject& root, const BlockKind& kind) const;

    std::vector<BlockKind> _kinds;
    float _colliderSize;
    FieldLook _look;
    Tolvaris::GameComponents::MapGenerator::BlockViewConfig _viewConfig;
    Tolvaris::GameComponents::MapGenerator::BlockAttribute _requireClear;
    Tolvaris::GameComponents::BlockAttributeDefine::BlockAttributeDefine _attributeDefine;
    std::vector<std::unique_ptr<Platform::Prefab>> _prefabs;
    Tolvaris::GameComponents::MapGenerator::BlockTypeToPrefabDefine _define;
    BlockActions _actions;  // read when an item acts, so the scene may set them later
    Tolvaris::GameComponents::LaserView::LaserInstance _lasers;
    std::vector<std::unique_ptr<Platform::Prefab>> _hitEffects;
    std::vector<std::unique_ptr<Platform::Prefab>> _breakEffects;
};

}  // namespace BrickVolley

// A map generator on a board of its own in a test world, with the block templates a test adds.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/MapGenerator.h"
#include "support/TestWorld.h"

namespace TestSupport {

class TestBoard {
public:
    using BlockView = Tolvaris::GameComponents::MapGenerator::BlockView;
    // Adds what a test needs to each copy of a template, after its view is set up.
    using Extra = std::function<void(Platform::SceneObject& root, BlockView& view)>;

    // safeDistance: how many rows above the bottom line are placed at once.
    explicit TestBoard(int safeDistance = 30);
    TestBoard(const TestBoard&) = delete;
    TestBoard& operator=(const TestBoard&) = delete;

    // A template of the kind: a view with a store for its images; a block that must be cleared
    // carries the require-clear mark. The first template of a kind wins.
    void AddKind(const std::string& name, int kind, bool mustClear, const Extra& extra = {});
    // A kind that must be cleared and loses health by hits.
    void AddNumberKind(const std::string& name, int kind, const Extra& extra = {});

    void Place(const std::vector<Tolvaris::GameComponents::MapStore::BlockData>& blocks) {
        generator->Generate(&blocks);
    }
    BlockView* BlockAt(int x, int y);  // the active block on the cell, or null

    Tolvaris::GameComponents::MapGenerator::BlockViewConfig config;
    Tolvaris::GameComponents::MapGenerator::BlockAttribute requireClear;
    Tolvaris::GameComponents::BlockAttributeDefine::BlockAttributeDefine define;
    Tolvaris::GameComponents::MapGenerator::BlockTypeToPrefabDefine kinds;
    Tolvaris::GameComponents::MapGenerator::NormalGenerateProcess process;
    std::vector<std::unique_ptr<Platform::Prefab>> prefabs;  // the templates behind kinds
    Platform::SceneObject* store = nullptr;                  // parent of the placed blocks
    Tolvaris::GameComponents::MapGenerator::MapGenerator* generator = nullptr;
    // Last, so that the scene goes before what its objects point to.
    TestWorld world;
};

}  // namespace TestSupport

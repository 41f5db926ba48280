// A map generator on a board of its own for the board tests.
#include "TestBoard.h"

#include "board/BlockNumberHelper.h"

namespace TestSupport {

using Platform::SceneObject;

TestBoard::TestBoard(int safeDistance) {
    define.requireClear = &requireClear;
    SceneObject& board = world.Create("board");
    store = &SceneObject::Create("store", &board);
    generator = &board.AddComponent<Tolvaris::GameComponents::MapGenerator::MapGenerator>();
    generator->blockAttributeDefine = &define;
    generator->blockTypeToPrefabDefine = &kinds;
    generator->blockStore = store;
    generator->blockViewConfig = &config;
    generator->processData = &process;
    generator->safeDistanceWithBottomToGenerateBlock = safeDistance;
}

void TestBoard::AddKind(const std::string& name, int kind, bool mustClear, const Extra& extra) {
    // The function runs later, when a copy of the template is made, so kind, mustClear and extra
    // are captured by value. The board itself is captured as a pointer and must still be there at
    // that time.
    prefabs.push_back(std::make_unique<Platform::Prefab>(name, [this, kind, mustClear, extra](SceneObject& root) {
        auto& view = root.AddComponent<BlockView>();
        view.blockType = kind;
        view.blockViewConfig = &config;
        if (mustClear) view.attributes = {&requireClear};
        view.viewStore = &SceneObject::Create("view", &root);
        if (extra) extra(root, view);
    }));
    // Each template sits behind a unique_ptr, so the plain pointer kept here stays valid when
    // prefabs grows.
    kinds.blocks.push_back(prefabs.back().get());
}

void TestBoard::AddNumberKind(const std::string& name, int kind, const Extra& extra) {
    // The number helper is on the root before extra runs, so what a test adds can find it there.
    AddKind(name, kind, true, [extra](SceneObject& root, BlockView& view) {
        root.AddComponent<Tolvaris::GameComponents::MapGenerator::BlockNumberHelper>().blockView = &view;
        if (extra) extra(root, view);
    });
}

TestBoard::BlockView* TestBoard::BlockAt(int x, int y) {
    // A cell whose block is not among the active ones gives null, so a test has to check the
    // result before using it.
    for (BlockView* b : generator->ActiveBlocks())
        if (b->GridPosition() == Platform::Vector2Int{x, y}) return b;
    return nullptr;
}

}  // namespace TestSupport

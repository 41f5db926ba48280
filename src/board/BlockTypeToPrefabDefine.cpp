// Hidden block templates, made once per run.
#include "board/BlockTypeToPrefabDefine.h"

#include "platform/core/Log.h"

namespace Tolvaris::GameComponents::MapGenerator {

// Keeps one hidden BlockView per prefab and finds them by kind. Each lookup first fills the empty
// slots, then scans in list order, so the earlier of two templates with the same kind wins.
void BlockTypeToPrefabDefine::EnsureTemplates() {
    _templates.resize(blocks.size());
    for (size_t i = 0; i < blocks.size(); ++i) {
        // Filled slots are skipped, so repeated calls do not duplicate templates.
        if (_templates[i] || !blocks[i]) continue;
        Platform::SceneObject& object = blocks[i]->Instantiate();
        object.KeepAcrossLoads();
        BlockView* view = object.GetComponent<BlockView>();
        if (!view) {
            Platform::Log::Error("Block template " + blocks[i]->Name() + " carries no BlockView");
            // The slot stays empty, so the next lookup tries this prefab and logs again.
            object.Destroy();
            continue;
        }
        view->Inactive();
        _templates[i] = view;
    }
}

BlockView* BlockTypeToPrefabDefine::GetBlockView(int blockType) {
    EnsureTemplates();
    for (const auto& view : _templates) {
        if (view && view->blockType == blockType) return view.Get();
    }
    return nullptr;
}

}  // namespace Tolvaris::GameComponents::MapGenerator

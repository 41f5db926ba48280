// Block kind -> block template: the first template of the list standing for the kind.
#pragma once

#include <vector>

#include "board/BlockView.h"
#include "platform/core/Asset.h"
#include "platform/core/Prefab.h"

namespace Tolvaris::GameComponents::MapGenerator {

class IBlockTypeToPrefabDefine {
public:
    virtual ~IBlockTypeToPrefabDefine() = default;
    virtual BlockView* GetBlockView(int blockType) = 0;
};

class BlockTypeToPrefabDefine : public Platform::Asset, public IBlockTypeToPrefabDefine {
public:
    // The template view of the kind, or null. Templates are made from their prefabs on first use,
    // hidden, and kept across scene loads, since this asset outlives every scene.
    BlockView* GetBlockView(int blockType) override;

    std::vector<const Platform::Prefab*> blocks;  // the block templates, in lookup order

private:
    void EnsureTemplates();

    std::vector<Platform::ObjectPtr<BlockView>> _templates;  // one per entry of blocks
};

}  // namespace Tolvaris::GameComponents::MapGenerator

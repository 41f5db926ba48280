// Owns the board's blocks: places them from records through its process and relays their events.
#pragma once

#include <functional>
#include <vector>

#include "board/AbstractMapGeneratorProcess.h"
#include "board/BlockAttribute.h"
#include "board/BlockData.h"
#include "board/BlockTypeToPrefabDefine.h"
#include "board/BlockView.h"
#include "board/IMapMover.h"
#include "board/MapData.h"
#include "platform/core/Component.h"
#include "ui/Pooler.h"

namespace Tolvaris::GameComponents::MapGenerator {

using MapStore::BlockData;
using MapStore::MapData;

class IMapGenerator {
public:
    virtual ~IMapGenerator() = default;
    virtual void Generate(const MapData* mapData) = 0;
    virtual std::vector<BlockView*> ActiveBlocks() = 0;
    // How many of the active blocks have the attribute, without making a list.
    virtual int CountActiveBlocks(const BlockAttribute* attribute) const = 0;
    virtual bool HaveBlockWaitToGenerate() = 0;
    virtual std::vector<BlockData>& ListBlockWaitToGenerate() = 0;
    virtual void SetListBlockWaitToGenerate(std::vector<BlockData> list) = 0;
    virtual void Generate(const std::vector<BlockData>* blocksData) = 0;
    [[nodiscard]] virtual Platform::ScopedConnection SubscribeOnBlockExplode(std::function<void(BlockView&)> callback) = 0;
    [[nodiscard]] virtual Platform::ScopedConnection SubscribeOnBlockDecreaseHealth(std::function<void(BlockView&)> callback) = 0;
    virtual void UpdateShowBlock() = 0;
    virtual MapMover::IMapMover* GetMapMover() = 0;
};

class MapGenerator : public Platform::Component, public IMapGenerator {
public:
    // With no map, the process gets an empty board.
    void Generate(const MapData* mapData) override;
    void Generate(const std::vector<BlockData>* blocksData) override;
    // Every view of the pool in use, in pool order; a new list each call.
    std::vector<BlockView*> ActiveBlocks() override;
    // The same into a list the caller keeps (cleared first), so that it keeps its room.
    void CollectActiveBlocks(std::vector<BlockView*>& into);
    int CountActiveBlocks(const BlockAttribute* attribute) const override;
    // The same views, visited without making a list; the visit must not place blocks.
    template <class F>
    void ForEachActiveBlock(F&& visit) const {
        _pooler.ForEachStore([&visit](const Packs::PoolerPack::PoolerStore& store) {
            for (Packs::PoolerPack::IObjPooler* view : store.Views()) {
                if (view->GetPoolerStatus() == Packs::PoolerPack::ObjPoolerStatus::Active)
                    visit(*static_cast<BlockView*>(view));
            }
        });
    }
    bool HaveBlockWaitToGenerate() override;
    std::vector<BlockData>& ListBlockWaitToGenerate() override { return _listBlockWaitToGenerate; }
    void SetListBlockWaitToGenerate(std::vector<BlockData> list) override { _listBlockWaitToGenerate = std::move(list); }
    [[nodiscard]] Platform::ScopedConnection SubscribeOnBlockExplode(std::function<void(BlockView&)> callback) override;
    [[nodiscard]] Platform::ScopedConnection SubscribeOnBlockDecreaseHealth(std::function<void(BlockView&)> callback) override;
    void UpdateShowBlock() override;
    MapMover::IMapMover* GetMapMover() override { return mapMover; }

    // Places one block; a kind without a template is logged and skipped.
    void GenerateBlockData(const BlockData& blockData);
    // Returns to the pool, silently, every block without the require-clear mark below the
    // bottom line's y plus one cell.
    void HideAllBlockLowerBottom();
    void MyOnBlockExplode(BlockView& block) { OnBlockExplode.Invoke(block); }
    void MyOnBlockDecreaseHealth(BlockView& block) { OnBlockDecreaseHealth.Invoke(block); }
    int SafeDistanceWithBottomToGenerateBlock() const { return safeDistanceWithBottomToGenerateBlock; }
    const std::vector<BlockData>& InputBlockData() const { return _inputBlockData; }
    Packs::PoolerPack::Pooler& Pooler() { return _pooler; }

    const BlockAttributeDefine::BlockAttributeDefine* blockAttributeDefine = nullptr;  // the require-clear mark
    MapMover::IMapMover* mapMover = nullptr;                 // this board's mover
    IBlockTypeToPrefabDefine* blockTypeToPrefabDefine = nullptr;  // kind -> template
    Platform::ObjectPtr<Platform::SceneObject> blockStore;   // parent of every block view
    int safeDistanceWithBottomToGenerateBlock = 10;          // S
    AbstractMapGeneratorProcess* processData = nullptr;      // this board's generation process
    const BlockViewConfig* blockViewConfig = nullptr;        // cell height for HideAllBlockLowerBottom
    Platform::Event<BlockView&> OnBlockExplode;              // a block broke
    Platform::Event<BlockView&> OnBlockDecreaseHealth;       // a block lost health

private:
    Packs::PoolerPack::Pooler _pooler;                   // block views, one store per template
    std::vector<BlockData> _listBlockWaitToGenerate;     // known but not yet placed
    std::vector<BlockData> _inputBlockData;              // given to the last Generate
    std::vector<BlockView*> _lowerBlocks;                // HideAllBlockLowerBottom's list, kept for its room
};

}  // namespace Tolvaris::GameComponents::MapGenerator

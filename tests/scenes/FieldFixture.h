// A play field on real physics in a headless test scene, with its saved values in a JSON storage.
#pragma once

#include <memory>
#include <vector>

#include "data/JsonDataStorage.h"
#include "platform/physics/PhysicsSystem.h"
#include "scenes/PlayField.h"
#include "support/TestWorld.h"

namespace TestSupport {

class FieldFixture {
public:
    explicit FieldFixture(const BrickVolley::FieldLayout& layout = {});
    ~FieldFixture();

    TestWorld world;
    Platform::PhysicsSystem physics;
    Packs::DataManager::BaseDataStorage::JsonDataStorage storage;
    Packs::DataManager::SavedDataIntObject ballCount;
    Packs::DataManager::SavedDataBoolObject needUpdateCanonPosition;
    Packs::DataManager::SavedDataBoolObject enableTripleBall;
    Packs::DataManager::SavedDataFloatObject ballSpeed;
    BrickVolley::FieldLayout layout;
    std::unique_ptr<BrickVolley::FieldPrefabs> prefabs;
    std::unique_ptr<BrickVolley::BlockTemplates> blocks;
    Tolvaris::GameComponents::MapGenerator::NormalGenerateProcess process;
    Tolvaris::GameComponents::BallAddEffectView::BallAddEffectGeneratorInstance gainInstance;
    BrickVolley::PlayField field;

    // Places the blocks (kind, column, row above the bottom line, health) right away.
    void Place(const std::vector<Tolvaris::GameComponents::MapStore::BlockData>& blocks);
    // Steps until the shot is over (nothing firing, flying or gaining) or the frame limit passes.
    int StepUntilShotDone(int maxFrames);
    int ActiveBallCount() { return field.canonView->ActiveBallCount(); }
};

}  // namespace TestSupport

// The field fixture: the shipped block kinds and the default layout.
#include "scenes/FieldFixture.h"

#include <gtest/gtest.h>

namespace TestSupport {

// Builds a whole play field for tests and tears it down in a safe order. The constructor adds
// physics to the world, ties the saved values to one storage, loads the block kinds and hands it
// all to BuildPlayField. Tests then place blocks and step frames until a shot has ended.
FieldFixture::FieldFixture(const BrickVolley::FieldLayout& fieldLayout) : layout(fieldLayout) {
    world.Engine().AddSystem(physics);
    storage.fileName = "field.json";
    auto wire = [this](auto& value, const char* name) {
        value.SetName(name);
        value.sourceData.objTarget = &storage;
    };
    wire(ballCount, "CannonBallCount");
    wire(needUpdateCanonPosition, "NeedUpdateCanonPosition");
    wire(enableTripleBall, "EnableTripleBall");
    wire(ballSpeed, "BallSpeed");
    // Until a speed is saved, balls use the layout's lowest speed.
    ballSpeed.defaultValue = layout.minSpeed;
    BrickVolley::FieldValues values{&ballCount, &needUpdateCanonPosition, &enableTripleBall, &ballSpeed};
    prefabs = std::make_unique<BrickVolley::FieldPrefabs>(layout, values);
    std::vector<BrickVolley::BlockKind> kinds;
    std::string error;
    EXPECT_TRUE(BrickVolley::LoadBlockKinds(std::filesystem::path(BV_ASSETS_DIR) / "config" / "blocks.json", kinds, error))
        << error;
    blocks = std::make_unique<BrickVolley::BlockTemplates>(kinds, layout);
    field = BrickVolley::BuildPlayField(world.Scene(), layout, values, *prefabs, *blocks, process, &gainInstance);
}

FieldFixture::~FieldFixture() {
    // The scene goes before the assets its components point at.
    world.Scene().DestroyAll();
    world.Engine().KeptScene().DestroyAll();
    // physics is declared after world and so is destroyed before it; the engine must let go of it
    // first.
    world.Engine().RemoveSystem(physics);
}

void FieldFixture::Place(const std::vector<Tolvaris::GameComponents::MapStore::BlockData>& list) {
    field.mapGenerator->Generate(&list);
}

int FieldFixture::StepUntilShotDone(int maxFrames) {
    // The state is checked after each step, so 0 means the shot was over after the first frame,
    // and -1 that maxFrames was not enough.
    for (int frame = 0; frame < maxFrames; ++frame) {
        world.Step();
        if (!field.canonView->Shooting() && !field.canonView->Bouncing() && !field.gainEffects->Effecting()) return frame;
    }
    return -1;
}

}  // namespace TestSupport

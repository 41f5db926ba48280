// A renderer is drawn from the list of the scene its object is in, also after the object moved.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/render/RenderList.h"
#include "platform/render/Renderer.h"
#include "support/TestWorld.h"

using namespace Platform;

namespace {

class Marker : public Renderer {
public:
    void Render(RenderContext&) override {}
};

bool Lists(Scene& scene, const Renderer& renderer) {
    const std::vector<Renderer*>& sorted = scene.Extension<RenderList>().Sorted();
    return std::find(sorted.begin(), sorted.end(), &renderer) != sorted.end();
}

TEST(RenderList, ARendererMovesToTheListOfTheSceneItsObjectMovedTo) {
    enum class Move { KeptAcrossLoads, PutUnderAKeptParent };
    for (const Move move : {Move::KeptAcrossLoads, Move::PutUnderAKeptParent}) {
        TestSupport::TestWorld world;
        Scene& kept = world.Engine().KeptScene();
        SceneObject& holder = SceneObject::CreateIn(kept, "holder");
        const Marker& stays = world.Create("stays").AddComponent<Marker>();
        SceneObject& moving = world.Create("moving");
        const Marker& moves = moving.AddComponent<Marker>();
        const Marker& child = world.Create("child", &moving).AddComponent<Marker>();
        world.Step();
        ASSERT_TRUE(Lists(world.Scene(), moves));
        ASSERT_TRUE(Lists(world.Scene(), child));

        if (move == Move::KeptAcrossLoads) moving.KeepAcrossLoads();
        else moving.SetParent(&holder);
        EXPECT_FALSE(Lists(world.Scene(), moves)) << static_cast<int>(move);
        EXPECT_FALSE(Lists(world.Scene(), child)) << static_cast<int>(move);
        EXPECT_TRUE(Lists(world.Scene(), stays)) << static_cast<int>(move);
        EXPECT_TRUE(Lists(kept, moves)) << static_cast<int>(move);
        EXPECT_TRUE(Lists(kept, child)) << static_cast<int>(move);
    }
}

}  // namespace

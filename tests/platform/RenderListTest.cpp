// A renderer is drawn from the list of the scene its object is in, also after the object moved.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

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

// Renderers enabled and disabled by the dozen between draws (balls, effects), some re-ordered,
// and by the hundred (frames not drawn): after each burst the list is what sorting every enabled
// one by order, then by when it was enabled, gives.
TEST(RenderList, ChurnBetweenDrawsKeepsTheOrderOfAFullSort) {
    TestSupport::TestWorld world;
    struct Tracked {
        Marker* marker;
        uint64_t enabledAt;
    };
    std::vector<Tracked> all;
    uint64_t clock = 0;
    for (int i = 0; i < 300; ++i) {
        Marker& marker = world.Create("r" + std::to_string(i)).AddComponent<Marker>();
        marker.SetSortingOrder(i % 4);
        all.push_back({&marker, clock++});
    }
    RenderList& list = world.Scene().Extension<RenderList>();
    // Everything off, then everything on again, with no draw in between.
    for (Tracked& t : all) t.marker->Owner().SetActive(false);
    EXPECT_TRUE(list.Sorted().empty());
    for (Tracked& t : all) {
        t.marker->Owner().SetActive(true);
        t.enabledAt = clock++;
    }
    std::mt19937 random(7);
    for (int burst = -1; burst < 200; ++burst) {
        const int changes = burst < 0 ? 0 : static_cast<int>(random() % (burst % 5 == 0 ? 600 : 30));
        for (int c = 0; c < changes; ++c) {
            Tracked& t = all[random() % all.size()];
            switch (random() % 5) {
                case 0:
                    t.marker->SetSortingOrder(static_cast<int>(random() % 4));
                    break;
                default:
                    // Off, and sometimes on again before the draw.
                    t.marker->Owner().SetActive(!t.marker->Owner().ActiveSelf());
                    if (t.marker->Owner().ActiveSelf()) t.enabledAt = clock++;
                    break;
            }
        }
        std::vector<const Tracked*> expected;
        for (const Tracked& t : all)
            if (t.marker->Owner().ActiveSelf()) expected.push_back(&t);
        std::sort(expected.begin(), expected.end(), [](const Tracked* a, const Tracked* b) {
            if (a->marker->SortingOrder() != b->marker->SortingOrder()) return a->marker->SortingOrder() < b->marker->SortingOrder();
            return a->enabledAt < b->enabledAt;
        });
        const std::vector<Renderer*>& sorted = list.Sorted();
        ASSERT_EQ(sorted.size(), expected.size()) << "burst " << burst;
        for (size_t i = 0; i < sorted.size(); ++i) ASSERT_EQ(sorted[i], expected[i]->marker) << "burst " << burst << ", place " << i;
    }
}

}  // namespace

// Block hit and break effects on a real board: templates by kind, throttling per block, the reset
// at a game start; and the danger overlay.
#include <gtest/gtest.h>

#include "board/BlockEffectController.h"
#include "board/BlockEffectGenerator.h"
#include "board/BlockNumberHelper.h"
#include "board/MapGenerator.h"
#include "board/WarningEffectView.h"
#include "support/TestWorld.h"
#include "TestBoard.h"

using namespace Tolvaris::GameComponents::MapGenerator;
using Tolvaris::GameComponents::BlockEffectController::BlockEffectController;
using Tolvaris::GameComponents::BlockExplodeEffect::BlockEffectGenerator;
using Tolvaris::GameComponents::BlockExplodeEffect::BlockEffectView;
using Tolvaris::GameComponents::MapStore::BlockData;
using Platform::Prefab;
using Platform::SceneObject;

namespace {

// The kind for which the fixture sets up both hit and break templates.
constexpr int kNumber = 1;
constexpr int kPlain = 2;  // a kind without effects

// The game view as the effects see it: a start event.
class FakeGameStart : public Tolvaris::GameComponents::GameView::IGameStartSource {
public:
    // The subscription lives in the returned connection, which the subscriber holds. This is how a
    // disabled controller can leave the event without subscribers.
    Platform::ScopedConnection SubscribeOnGameStart(std::function<void()> callback) override {
        return Platform::Connect(onGameStart, std::move(callback));
    }
    // Public so that a test can raise the start itself and look for remaining subscribers.
    Platform::Event<> onGameStart;
};

// Puts a hit generator and a break generator behind one controller on a test board. Hits go
// through the block's own health change, so a test covers the path from the block over the
// generator's events to the effect shown.
struct EffectFixture : ::testing::Test {
    EffectFixture() {
        board.config.blockSize = {0.5f, 0.75f};
        for (int kind : {kNumber, kPlain}) board.AddNumberKind("Block" + std::to_string(kind), kind);
        // An offset from the origin, so an effect placed in local instead of world coordinates
        // would show up in the position test.
        store->GetTransform().SetPosition({-2, 3, 0});

        hitObject = &world.Create("hits");
        breakObject = &world.Create("breaks");
        // Kept inactive until the templates and idle time are set, so the components don't become
        // active with empty fields. The controller below is built the same way.
        hitObject->SetActive(false);
        breakObject->SetActive(false);
        hits = &hitObject->AddComponent<BlockEffectGenerator>();
        breaks = &breakObject->AddComponent<BlockEffectGenerator>();
        // The order is part of the test: a template of another kind comes first, and two share the
        // number kind, so a search by kind must pass over "OtherHit" and stop at "Hit" before
        // "Twin".
        hits->effects = {Effect("OtherHit", 9, hitShown), Effect("Hit", kNumber, hitShown), Effect("Twin", kNumber, hitShown)};
        breaks->effects = {Effect("Break", kNumber, breakShown)};
        hits->minTimeIdle = breaks->minTimeIdle = 0.1f;
        hitObject->SetActive(true);
        breakObject->SetActive(true);

        SceneObject& controllerObject = world.Create("effects");
        controllerObject.SetActive(false);
        controller = &controllerObject.AddComponent<BlockEffectController>();
        controller->gameView = &gameStart;
        controller->mapGenerator = generator;
        controller->decreaseHealthEffectGenerator = hits;
        controller->explodeEffectGenerator = breaks;
        controllerObject.SetActive(true);
    }

    // An effect template standing hidden in the scene; its copies count their showings.
    BlockEffectView* Effect(const std::string& name, int kind, int& shown) {
        // The counter is captured by reference, so each copy made from this template adds to the
        // same number in the fixture.
        effectPrefabs.push_back(std::make_unique<Prefab>(name, [kind, &shown](SceneObject& root) {
            auto& effect = root.AddComponent<BlockEffectView>();
            effect.blockType = kind;
            effect.aliveTime = 0.35f;
            effect.actionActive.Bind([&shown] { ++shown; });
        }));
        SceneObject& object = effectPrefabs.back()->Instantiate();
        // Only copies should be seen. The template itself stays hidden and is not a child of the
        // generator's object.
        object.SetActive(false);
        return object.GetComponent<BlockEffectView>();
    }

    void Place(const std::vector<BlockData>& blocks) { board.Place(blocks); }
    BlockView* BlockAt(int x, int y) { return board.BlockAt(x, y); }
    // Takes one health point per call, so a block placed with 1 breaks on the first hit, while one
    // with 50 survives all the hits a test makes.
    void Hit(BlockView* block, int times = 1) {
        for (int i = 0; i < times; ++i) block->GetComponent<BlockNumberHelper>()->ChangeHealth(-1);
    }
    // Counts only active children. Effects waiting in the pool are still children but hidden,
    // which is why tests compare this with ChildCount().
    static std::vector<const SceneObject*> Shown(const SceneObject& owner) {
        std::vector<const SceneObject*> shown;
        for (size_t i = 0; i < owner.ChildCount(); ++i)
            if (owner.Child(i).ActiveSelf()) shown.push_back(&owner.Child(i));
        return shown;
    }

    std::vector<std::unique_ptr<Prefab>> effectPrefabs;
    FakeGameStart gameStart;
    int hitShown = 0;
    int breakShown = 0;
    // Last, so that the scene goes before what its objects point to.
    TestSupport::TestBoard board;
    // This reference and the pointers below are initialised from the board, so they have to be
    // declared after it.
    TestSupport::TestWorld& world = board.world;
    MapGenerator* generator = board.generator;
    SceneObject* store = board.store;
    SceneObject* hitObject = nullptr;
    SceneObject* breakObject = nullptr;
    BlockEffectGenerator* hits = nullptr;
    BlockEffectGenerator* breaks = nullptr;
    BlockEffectController* controller = nullptr;
};

// A kind without a template gives null, which is a normal answer and not an error.
TEST_F(EffectFixture, TheTemplateIsTheFirstOfTheKind) {
    ASSERT_NE(hits->GetTemplate(kNumber), nullptr);
    EXPECT_EQ(hits->GetTemplate(kNumber)->Owner().Name(), "Hit");
    EXPECT_EQ(hits->GetTemplate(9)->Owner().Name(), "OtherHit");
    EXPECT_EQ(hits->GetTemplate(kPlain), nullptr);
}

// The idle time is kept for each block, so eleven hits on two blocks show two effects: one for the
// first block and one for its neighbour.
TEST_F(EffectFixture, ManyHitsWithinTheIdleTimeShowOneEffectPerBlock) {
    Place({{0, 0, kNumber, 50}, {1, 0, kNumber, 50}});
    BlockView* first = BlockAt(0, 0);
    EXPECT_FLOAT_EQ(hits->GetTimeForBlock(*first), -1000);  // so the first effect always shows
    // Ten hits over 0.05 s on one block, and one on its neighbour in the first frame.
    Hit(first, 4);
    Hit(BlockAt(1, 0));
    world.Step();
    Hit(first, 3);
    world.Step();
    Hit(first, 3);
    EXPECT_EQ(hitShown, 2);
    EXPECT_EQ(Shown(*hitObject).size(), 2u);
    // The record still holds time 0, the moment of the first hit; the later, throttled hits did
    // not move it.
    EXPECT_FLOAT_EQ(hits->GetTimeForBlock(*first), 0);
}

// Six steps make 0.1 s. The third hit comes 7 steps after the shown one (about 0.117 s) but only 4
// after the throttled one (about 0.067 s). It shows only because the throttled hit left the record
// alone.
TEST_F(EffectFixture, TheIdleTimeRunsFromTheLastShownEffect) {
    Place({{0, 0, kNumber, 50}});
    BlockView* block = BlockAt(0, 0);
    world.Step(6);  // 0.1 s
    Hit(block);
    const float shownAt = hits->GetTime();
    world.Step(3);  // 0.05 s later: throttled, and the record stays
    Hit(block);
    EXPECT_FLOAT_EQ(hits->GetTimeForBlock(*block), shownAt);
    world.Step(4);  // past 0.1 s after the shown one, though not after the throttled one
    Hit(block);
    EXPECT_EQ(hitShown, 2);
    EXPECT_GT(hits->GetTimeForBlock(*block), shownAt);
}

// The record is written before it matters whether a template exists, so the time is stamped
// although no copy is made.
TEST_F(EffectFixture, AKindWithoutTemplateShowsNothingButStartsTheIdleTime) {
    Place({{0, 0, kPlain, 50}});
    BlockView* block = BlockAt(0, 0);
    // Moves the clock off 0 so that the recorded time is a real later moment.
    world.Step(2);
    Hit(block);
    EXPECT_EQ(hitShown, 0);
    EXPECT_TRUE(hitObject->ChildCount() == 0);
    EXPECT_FLOAT_EQ(hits->GetTimeForBlock(*block), hits->GetTime());
}

TEST_F(EffectFixture, AHitThatBreaksShowsBothEffectsAtTheBlock) {
    Place({{2, 3, kNumber, 1}});
    BlockView* block = BlockAt(2, 3);
    // Read before the hit, since the hit breaks the block.
    const Platform::Vector3 at = block->WorldPosition();
    Hit(block);
    EXPECT_EQ(hitShown, 1);
    EXPECT_EQ(breakShown, 1);
    for (const SceneObject* owner : {hitObject, breakObject}) {
        const std::vector<const SceneObject*> shown = Shown(*owner);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0]->GetTransform().Position(), at);
        // The store stands at (-2, 3) and a block measures 0.5 by 0.75, so cell (2, 3) lies at -2
        // + 2 * 0.5 = -1 and 3 + 3 * 0.75 = 5.25.
        EXPECT_EQ(at, (Platform::Vector3{-1, 5.25f, 0}));
        // The effect is scaled to the block size, with 0 for the depth.
        EXPECT_EQ(shown[0]->GetTransform().LocalScale(), (Platform::Vector3{0.5f, 0.75f, 0}));
    }
}

// An effect lives 0.35 s, so it is still there at 0.3 s and gone at 0.4 s. The second hit then
// shows the same child again: two showings, but one child.
TEST_F(EffectFixture, EffectsLeaveAfterTheirTimeAndArePooled) {
    Place({{0, 0, kNumber, 50}});
    BlockView* block = BlockAt(0, 0);
    Hit(block);
    world.StepSeconds(0.3f);
    EXPECT_EQ(Shown(*hitObject).size(), 1u);
    world.StepSeconds(0.1f);
    EXPECT_TRUE(Shown(*hitObject).empty());
    Hit(block);
    EXPECT_EQ(Shown(*hitObject).size(), 1u);
    EXPECT_EQ(hitObject->ChildCount(), 1u);
    EXPECT_EQ(hitShown, 2);
}

// The times are kept by block view and the pool hands the same view out again. No time passes in
// this test, so without the reset the second hit would fall within the idle time and show nothing.
TEST_F(EffectFixture, AGameStartLetsReusedBlockViewsShowAtOnce) {
    Place({{0, 0, kNumber, 50}});
    Hit(BlockAt(0, 0));
    BlockView* before = BlockAt(0, 0);
    gameStart.onGameStart.Invoke();
    Place({{0, 0, kNumber, 50}});  // the same view, from the pool
    // If the pool gave another view, the checks below would say nothing about reuse.
    ASSERT_EQ(BlockAt(0, 0), before);
    EXPECT_FLOAT_EQ(hits->GetTimeForBlock(*before), -1000);
    Hit(before);
    EXPECT_EQ(hitShown, 2);
}

// Disabling must drop all three subscriptions, and enabling must make them again. The hit in
// between leaves no time record, so the next hit shows although the clock has not moved.
TEST_F(EffectFixture, ADisabledControllerShowsNothingAndLeavesNoSubscription) {
    Place({{0, 0, kNumber, 50}});
    controller->SetEnabled(false);
    EXPECT_FALSE(generator->OnBlockDecreaseHealth.HasSubscribers());
    EXPECT_FALSE(generator->OnBlockExplode.HasSubscribers());
    EXPECT_FALSE(gameStart.onGameStart.HasSubscribers());
    Hit(BlockAt(0, 0));
    EXPECT_EQ(hitShown, 0);
    controller->SetEnabled(true);
    Hit(BlockAt(0, 0));
    EXPECT_EQ(hitShown, 1);
}

TEST(WarningEffectView, ShowHideAndTheColourOfEveryImageEachFrame) {
    TestSupport::TestWorld world;
    SceneObject& overlay = world.Create("warning");
    auto& warning = overlay.AddComponent<Tolvaris::GameComponents::WarningEffectView::WarningEffectView>();
    auto& top = SceneObject::Create("top", &overlay).AddComponent<Platform::SpriteRenderer>();
    auto& bottom = SceneObject::Create("bottom", &overlay).AddComponent<Platform::SpriteRenderer>();
    warning.spriteRenderers = {&top, &bottom};
    int shows = 0;
    // The handler runs inside Show(), which lets it see that the overlay is still inactive at that
    // moment.
    warning.actionShow.Bind([&] {
        ++shows;
        EXPECT_FALSE(overlay.ActiveSelf());  // raised before the overlay shows
    });

    // The overlay is created active, so it has to be hidden first for Show() to change anything.
    warning.Hide();
    EXPECT_FALSE(overlay.ActiveSelf());
    warning.Show();
    EXPECT_TRUE(overlay.ActiveSelf());
    EXPECT_EQ(shows, 1);

    const Platform::Color tints[] = {{1, 0.3f, 0.43f, 0.2f}, {1, 0.3f, 0.43f, 0.6f}, {0, 0, 0, 0}};
    for (const Platform::Color& tint : tints) {
        warning.color = tint;
        // The colour is only a field; it reaches the renderers during a step, so each tint needs
        // one before it is checked.
        world.Step();
        EXPECT_EQ(top.GetColor(), tint);
        EXPECT_EQ(bottom.GetColor(), tint);
    }
    warning.Hide();
    warning.color = {0.5f, 0.5f, 0.5f, 1};
    world.Step();
    // The last tint applied while visible was the all-zero one, and the new grey must not reach
    // the renderers of a hidden overlay.
    EXPECT_EQ(top.GetColor(), tints[2]);  // hidden, so nothing is tinted
}

}  // namespace

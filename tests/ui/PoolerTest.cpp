// Pools: first-fit reuse, growth by one, per-template stores, hiding everything.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/Prefab.h"
#include "ui/Pooler.h"
#include "support/TestWorld.h"

using namespace Platform;
using namespace Packs::PoolerPack;

namespace {

// Checks pooling through the status of each view. The pool keeps one store per template; GetObj
// hands out the first Inactive view there and adds one copy when none is free. Handing a view out
// does not claim it: a caller has to call Active, or a reused view stays free for the next
// request. Each test gets a new fixture, so no store or count carries over.
class BallView : public ObjPooler {};
class DotView : public ObjPooler {};

struct PoolFixture : ::testing::Test {
    // Declared first, so it exists before the prefab makes objects and is destroyed after the
    // pool.
    TestSupport::TestWorld world;
    Prefab ballPrefab{"Ball", [](SceneObject& root) { root.AddComponent<BallView>(); }};
    BallView* MakeTemplate() {
        SceneObject& object = ballPrefab.Instantiate();
        auto* view = object.GetComponent<BallView>();
        view->Inactive();  // templates standing in the scene start hidden
        return view;
    }
    Pooler pool;
};

TEST_F(PoolFixture, GrowsByOneWhileNothingIsFreeThenReusesTheOldestFreeView) {
    BallView* tmpl = MakeTemplate();
    BallView* first = pool.GetObj(tmpl);
    BallView* second = pool.GetObj(tmpl);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_NE(first, tmpl);
    // A fresh copy has been neither shown nor hidden through the pool. DontKnow does not count as
    // free, which is why the second request made another view.
    EXPECT_EQ(first->GetPoolerStatus(), ObjPoolerStatus::DontKnow);
    EXPECT_FALSE(first->Owner().ActiveSelf());  // hidden like the template

    first->Active();
    second->Active();
    first->Inactive();
    second->Inactive();
    BallView* reused = pool.GetObj(tmpl);
    // Both views are free and the one made first wins. It comes back still hidden and Inactive.
    EXPECT_EQ(reused, first);
    EXPECT_EQ(reused->GetPoolerStatus(), ObjPoolerStatus::Inactive);
    EXPECT_FALSE(reused->Owner().ActiveSelf());
    EXPECT_EQ(pool.GetPooler(tmpl).Views().size(), 2u);
}

TEST_F(PoolFixture, ReserveMakesHiddenFreeViewsUnderTheParentThatGetObjHandsOutWithoutGrowing) {
    BallView* tmpl = MakeTemplate();
    SceneObject& parent = world.Create("store");
    PoolerStore& store = pool.GetPooler(tmpl);
    store.Reserve(tmpl, 3, &parent);
    // The number is a total, not an addition: 3 and then 2 leaves 3 views, not 5.
    store.Reserve(tmpl, 2, &parent);  // never shrinks
    ASSERT_EQ(store.Views().size(), 3u);
    for (IObjPooler* view : store.Views()) {
        EXPECT_EQ(view->GetPoolerStatus(), ObjPoolerStatus::Inactive);
        EXPECT_FALSE(view->GetSceneObject().ActiveSelf());
        EXPECT_EQ(view->GetSceneObject().Parent(), &parent);
    }
    // Each view is activated before the next request; otherwise the same free view would be handed
    // out three times.
    for (int i = 0; i < 3; ++i) pool.GetObj(tmpl)->Active();
    EXPECT_EQ(store.Views().size(), 3u);
    // All three are in use by now, so this request grows the store to 4.
    pool.GetObj(tmpl);
    EXPECT_EQ(store.Views().size(), 4u);
}

TEST_F(PoolFixture, TemplatesOfTheSameContentGetSeparateStores) {
    BallView* a = MakeTemplate();
    BallView* b = MakeTemplate();
    // Both templates come from one prefab, yet the store is chosen by the template itself, not by
    // its content.
    pool.GetObj(a);
    pool.GetObj(b);
    EXPECT_EQ(pool.GetListPoolerStore().size(), 2u);
    EXPECT_NE(&pool.GetPooler(a), &pool.GetPooler(b));
}

TEST_F(PoolFixture, InActiveAllHidesViewsInUseAndViewsNeverShown) {
    BallView* tmpl = MakeTemplate();
    BallView* shown = pool.GetObj(tmpl);
    shown->Active();
    // Its status is still DontKnow, so it is missing from the active list and count, but
    // InActiveAll must reach it too.
    BallView* neverShown = pool.GetObj(tmpl);
    EXPECT_EQ(pool.GetPooler(tmpl).ListActive().size(), 1u);
    EXPECT_EQ(pool.GetPooler(tmpl).CountActive(), 1);
    pool.InActiveAll();
    EXPECT_EQ(shown->GetPoolerStatus(), ObjPoolerStatus::Inactive);
    EXPECT_EQ(neverShown->GetPoolerStatus(), ObjPoolerStatus::Inactive);
    EXPECT_FALSE(shown->Owner().ActiveSelf());
    EXPECT_TRUE(pool.GetPooler(tmpl).ListActive().empty());
    EXPECT_EQ(pool.GetPooler(tmpl).CountActive(), 0);
}

TEST_F(PoolFixture, TheActiveCountFollowsEveryChangeOfAViewsStatusWhoeverMakesIt) {
    BallView* tmpl = MakeTemplate();
    tmpl->Active();  // the template belongs to no store
    PoolerStore& store = pool.GetPooler(tmpl);
    store.Reserve(tmpl, 3, nullptr);
    EXPECT_EQ(store.CountActive(), 0);  // reserved copies are hidden
    std::vector<BallView*> views;
    for (int i = 0; i < 3; ++i) {
        views.push_back(pool.GetObj(tmpl));
        views.back()->Active();
    }
    EXPECT_EQ(store.CountActive(), 3);
    views[1]->Inactive();  // as a caught ball hides itself
    // Hiding a hidden view must not lower the count again. With the direct status change below,
    // the count goes 3, 2, 2, 1.
    views[1]->Inactive();
    views[2]->SetPoolerStatus(ObjPoolerStatus::DontKnow);
    EXPECT_EQ(store.CountActive(), 1);
    EXPECT_EQ(store.CountActive(), static_cast<int>(store.ListActive().size()));
    views[2]->Active();
    // A repeated Active counts once, so the total rises from 1 to 2 and not to 3.
    views[2]->Active();
    EXPECT_EQ(store.CountActive(), 2);
    pool.InActiveAll();
    EXPECT_EQ(store.CountActive(), 0);
}

TEST_F(PoolFixture, WithAParentTheReusedViewMovesUnderItKeepingItsWorldPosition) {
    BallView* tmpl = MakeTemplate();
    BallView* view = pool.GetObj(tmpl);
    view->Owner().GetTransform().SetPosition({5, 5, 0});
    view->Inactive();
    SceneObject& parent = world.Create("store");
    parent.GetTransform().SetPosition({1, 2, 0});
    BallView* again = pool.GetObj(tmpl, &parent);
    EXPECT_EQ(again, view);
    EXPECT_EQ(&again->Owner().Root(), &parent);
    // The parent stands at (1, 2), so keeping the world position at (5, 5) means the local
    // position becomes (4, 3).
    EXPECT_EQ(again->Owner().GetTransform().Position(), (Vector3{5, 5, 0}));
}

TEST_F(PoolFixture, EmptyTemplateGivesNothingAndAWrongViewClassIsAnError) {
    LogCapture capture;
    // The type is spelled out because nullptr gives nothing to deduce it from. An empty template
    // must not leave a store behind either.
    EXPECT_EQ(pool.GetObj<BallView>(nullptr), nullptr);
    EXPECT_TRUE(pool.GetListPoolerStore().empty());

    BallView* tmpl = MakeTemplate();
    pool.GetObj(tmpl)->Inactive();
    ObjPooler* asBase = tmpl;
    EXPECT_NE(pool.GetObj(asBase), nullptr);
    EXPECT_EQ(pool.GetObj<DotView>(reinterpret_cast<DotView*>(0)), nullptr);

    Prefab bare("Bare", [](SceneObject&) {});
    SceneObject& bareObject = bare.Instantiate();
    struct Holder : ObjPooler {};
    // Copies are built by the prefab's function, which adds no view, so GetObj finds none on the
    // copy, logs the prefab's name and returns null.
    auto& fake = bareObject.AddComponent<Holder>();  // added after building: copies lack it
    EXPECT_EQ(pool.GetObj(&fake), nullptr);
    EXPECT_TRUE(capture.Contains("The pooled template Bare carries no pooled view"));
}

}  // namespace

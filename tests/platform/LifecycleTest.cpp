// The component lifecycle order, activation, destruction and scene loads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Prefab.h"
#include "platform/core/SceneObject.h"
#include "support/TestWorld.h"

using namespace Platform;

namespace {

// Records every lifecycle call it receives, tagged with its label.
class Recorder : public Component {
public:
    // Holds the log by reference, and several recorders may share one; the label then shows how
    // their calls interleave.
    Recorder(std::vector<std::string>& log, std::string label) : _log(log), _label(std::move(label)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }

private:
    void Note(const std::string& call) { _log.push_back(_label + ":" + call); }
    std::vector<std::string>& _log;
    std::string _label;
};

using Calls = std::vector<std::string>;

TEST(Lifecycle, RunsInOrderOnAnActiveObject) {
    Calls log;  // outlives the world, which logs while it tears down
    TestSupport::TestWorld world;
    auto& object = world.Create("a");
    object.AddComponent<Recorder>(log, "a");
    // Awake and OnEnable run inside AddComponent when the object is active; Start waits for the
    // next step.
    EXPECT_EQ(log, (Calls{"a:Awake", "a:OnEnable"}));
    world.Step();
    EXPECT_EQ(log, (Calls{"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:LateUpdate"}));
    log.clear();
    object.SetActive(false);
    world.Step();
    object.Destroy();
    // The step in between adds nothing for an inactive object. Destroy then adds OnDestroy at
    // once, without a second OnDisable.
    EXPECT_EQ(log, (Calls{"a:OnDisable", "a:OnDestroy"}));
}

TEST(Lifecycle, WaitsForActivationOnAnInactiveObject) {
    Calls log;  // outlives the world, which logs while it tears down
    TestSupport::TestWorld world;
    auto& parent = world.Create("parent");
    parent.SetActive(false);
    auto& child = world.Create("child", &parent);
    child.AddComponent<Recorder>(log, "c");
    world.Step();
    // Under an inactive parent not even Awake runs, although the child itself was not switched
    // off.
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(child.ActiveInHierarchy());
    parent.SetActive(true);
    // Activating the parent wakes the child within the call, before another step.
    EXPECT_EQ(log, (Calls{"c:Awake", "c:OnEnable"}));
    world.Step();
    EXPECT_EQ(log.at(2), "c:Start");
}

TEST(Lifecycle, DisabledComponentAwakesButIsNotEnabledOrStarted) {
    Calls log;  // outlives the world, which logs while it tears down
    TestSupport::TestWorld world;
    auto& object = world.Create("a");
    // Must come before AddComponent: on an active object OnEnable would already have run by the
    // time SetEnabled(false) was reached.
    object.SetActive(false);
    auto& recorder = object.AddComponent<Recorder>(log, "a");
    recorder.SetEnabled(false);
    object.SetActive(true);
    world.Step();
    // Awake depends on the object being active, while OnEnable and Start also need the component
    // to be enabled.
    EXPECT_EQ(log, (Calls{"a:Awake"}));
    recorder.SetEnabled(true);
    world.Step();
    EXPECT_EQ(log, (Calls{"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:LateUpdate"}));
}

TEST(Lifecycle, DestroyInsideUpdateIsSafeAndFreedAtEndOfFrame) {
    TestSupport::TestWorld world;
    struct SelfDestroyer : Component {
        void Update() override { Owner().Destroy(); }
    };
    auto& object = world.Create("doomed");
    object.AddComponent<SelfDestroyer>();
    ObjectPtr<SceneObject> weak(&object);
    world.Step();  // Start
    world.Step();  // Update destroys
    EXPECT_FALSE(weak);
    // A pointer to a destroyed object tests false yet still counts as assigned, which sets it
    // apart from one that was not given a target.
    EXPECT_TRUE(weak.IsAssigned());
    EXPECT_EQ(world.Scene().RootCount(), 0u);
}

TEST(Lifecycle, PrefabBuilderFinishesBeforeAwake) {
    TestSupport::TestWorld world;
    struct Configured : Component {
        int value = 0;
        // Starts at -1, so an Awake that did not run differs from one that saw the default 0.
        int seenAtAwake = -1;
        void Awake() override { seenAtAwake = value; }
    };
    Prefab prefab("block", [](SceneObject& root) {
        // The value is set after AddComponent returns. Had Awake run inside that call, as it does
        // on an active object, it would have seen 0, not 7.
        root.AddComponent<Configured>().value = 7;
        SceneObject::Create("label", &root);
    });
    SceneObject& made = prefab.Instantiate();
    EXPECT_EQ(made.GetComponent<Configured>()->seenAtAwake, 7);
    EXPECT_EQ(made.ChildCount(), 1u);
    EXPECT_EQ(made.MadeFrom(), &prefab);

    made.GetTransform().SetPosition({3, 4, 0});
    made.SetActive(false);
    // The copy takes over the original's position and its inactive state, but gets an instance id
    // of its own.
    SceneObject* copy = Instantiate(made);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetTransform().Position(), (Vector3{3, 4, 0}));
    EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_NE(copy->InstanceId(), made.InstanceId());
}

TEST(Lifecycle, CopyOfAnObjectNoPrefabMadeFailsWithALog) {
    TestSupport::TestWorld world;
    LogCapture capture;
    auto& plain = world.Create("plain");
    // An object made directly has no prefab to build the copy from, so the result is null and
    // callers must check it.
    EXPECT_EQ(Instantiate(plain), nullptr);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Cannot copy plain: it was not made from a prefab"));
}

TEST(Lifecycle, ParentingKeepsWorldPositionAndScale) {
    TestSupport::TestWorld world;
    auto& parent = world.Create("parent");
    parent.GetTransform().SetPosition({10, 0, 0});
    parent.GetTransform().SetLocalScale({2, 2, 1});
    auto& child = world.Create("child");
    child.GetTransform().SetPosition({4, 6, 0});
    // Passing true keeps the world position, so the local one is worked out: (4 - 10) / 2 = -3 and
    // (6 - 0) / 2 = 3.
    child.SetParent(&parent, true);
    EXPECT_EQ(child.GetTransform().Position(), (Vector3{4, 6, 0}));
    EXPECT_EQ(child.GetTransform().LocalPosition(), (Vector3{-3, 3, 0}));
    parent.GetTransform().SetPosition({0, 0, 0});
    // The local position stays (-3, 3) when the parent moves to the origin; doubled by the
    // parent's scale it gives (-6, 6).
    EXPECT_EQ(child.GetTransform().Position(), (Vector3{-6, 6, 0}));
    auto& second = world.Create("second", &parent);
    // Children join at the end, so without this call second would have index 1, behind child.
    second.SetAsFirstSibling();
    EXPECT_EQ(second.SiblingIndex(), 0);
    EXPECT_EQ(child.SiblingIndex(), 1);
}

TEST(Lifecycle, PauseReachesEnabledComponentsOnly) {
    Calls log;  // outlives the world, which logs while it tears down
    TestSupport::TestWorld world;
    world.Create("on").AddComponent<Recorder>(log, "on");
    auto& off = world.Create("off");
    off.AddComponent<Recorder>(log, "off");
    // The component stays enabled itself; its inactive object is what keeps the pause call from
    // it.
    off.SetActive(false);
    log.clear();
    world.Engine().NotifyPause(true);
    EXPECT_EQ(log, (Calls{"on:Pause"}));
}

TEST(SceneLoad, HappensAtEndOfFrameAndKeepsKeptObjects) {
    Calls log;  // outlives the world, which logs while it tears down
    TestSupport::TestWorld world;
    world.Engine().RegisterScene("Next", [&log](Scene& scene) {
        SceneObject::CreateIn(scene, "fresh").AddComponent<Recorder>(log, "fresh");
    });
    auto& kept = world.Create("kept");
    kept.AddComponent<Recorder>(log, "kept");
    kept.KeepAcrossLoads();
    auto& lost = world.Create("lost");
    lost.AddComponent<Recorder>(log, "lost");
    // Gets the Start calls over with, so that after the clear the log holds just the frame in
    // which the load happens.
    world.Step();
    log.clear();

    world.Engine().LoadScene("Next");
    // LoadScene merely asks for the change: the old scene stays current until the step ends.
    EXPECT_EQ(world.Scene().Name(), "Untitled");
    world.Step();
    EXPECT_EQ(Scenes::ActiveSceneName(), "Next");
    // The old scene's object went after the frame's updates; the new one awoke only after building.
    EXPECT_EQ(log, (Calls{"kept:Update", "lost:Update", "kept:LateUpdate", "lost:LateUpdate", "lost:OnDisable",
                          "lost:OnDestroy", "fresh:Awake", "fresh:OnEnable"}));
    // Kept objects see no OnDisable or OnDestroy during the change, so references to them stay
    // valid.
    EXPECT_TRUE(kept.ActiveInHierarchy());
    EXPECT_NE(world.Scene().FindRoot("fresh"), nullptr);
}

TEST(SceneLoad, AnObjectKeptWhileItsSceneIsBuiltComesAliveAtOnce) {
    Calls log;  // outlives the world, which logs while it tears down
    TestSupport::TestWorld world;
    world.Engine().RegisterScene("Next", [&log](Scene& scene) {
        auto& manager = SceneObject::CreateIn(scene, "manager");
        manager.AddComponent<Recorder>(log, "manager");
        manager.KeepAcrossLoads();
        SceneObject::CreateIn(scene, "fresh").AddComponent<Recorder>(log, "fresh");
    });
    // Loads without waiting for the end of a frame, so the step that follows is already the new
    // scene's first.
    ASSERT_TRUE(world.Engine().LoadSceneNow("Next"));
    world.Step();
    // Each phase passes through both objects before the next phase begins, with manager ahead of
    // fresh as created.
    EXPECT_EQ(log, (Calls{"manager:Awake", "manager:OnEnable", "fresh:Awake", "fresh:OnEnable", "manager:Start",
                          "fresh:Start", "manager:Update", "fresh:Update", "manager:LateUpdate", "fresh:LateUpdate"}));
}

TEST(Engine, FindAllActiveFollowsEveryEnableAndDisable) {
    Calls log;  // outlives the world, which logs while it tears down
    TestSupport::TestWorld world;
    auto& a = world.Create("a");
    a.AddComponent<Recorder>(log, "a");
    auto& b = world.Create("b");
    auto& recorder = b.AddComponent<Recorder>(log, "b");
    EXPECT_EQ(world.Engine().FindAllActive<Recorder>().size(), 2u);
    // Switching off the object takes its component out of the results, though the component's own
    // flag is unchanged.
    b.SetActive(false);
    EXPECT_EQ(world.Engine().FindAllActive<Recorder>().size(), 1u);
    b.SetActive(true);
    ASSERT_EQ(world.Engine().FindAllActive<Recorder>().size(), 2u);
    // Shows which component is last, not merely that there are two.
    EXPECT_EQ(world.Engine().FindAllActive<Recorder>().back(), &recorder);
    a.Destroy();
    world.Step();
    EXPECT_EQ(world.Engine().FindAllActive<Recorder>(), std::vector<Recorder*>{&recorder});
}

TEST(SceneLoad, UnknownSceneIsAnErrorAndChangesNothing) {
    TestSupport::TestWorld world;
    LogCapture capture;
    world.Engine().LoadScene("Nowhere");
    // The step gives a wrongly accepted request the chance to take effect before the scene name is
    // checked.
    world.Step();
    EXPECT_EQ(Scenes::ActiveSceneName(), "Untitled");
    EXPECT_TRUE(capture.Contains("Scene 'Nowhere' couldn't be loaded because it is not registered"));
}

}  // namespace

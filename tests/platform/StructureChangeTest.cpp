// Changing the scene's structure from inside every kind of callback: no live component skipped,
// nothing freed under a running caller.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Contact2D.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/widgets/Button.h"
#include "support/TestWorld.h"
#include "ui/UiTestWorld.h"

using namespace Platform;

namespace {

using Calls = std::vector<std::string>;

// Notes every lifecycle call as "label:Call"; an action set for a call runs inside it.
class Probe : public Component {
public:
    using Action = std::function<void(Probe&)>;
    // Keeps a reference to the log, and teardown still writes to it, so a test has to declare its
    // log before the world that holds the probe.
    Probe(Calls& log, std::string label) : _log(log), _label(std::move(label)) {}

    // Left empty unless a test sets them; Note skips an empty one, so each test scripts just the
    // calls it is about.
    Action onEnable, onDisable, onUpdate, onDestroy;

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable", onEnable); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update", onUpdate); }
    void OnDisable() override { Note("OnDisable", onDisable); }
    void OnDestroy() override { Note("OnDestroy", onDestroy); }

private:
    void Note(const std::string& call, const Action& action = {}) {
        // Logged before the action runs, so calls that the action sets off on other probes come
        // after the one that caused them.
        _log.push_back(_label + ":" + call);
        // The action is a member of this probe and may destroy it, so the probe's memory has to
        // last until the call returns.
        if (action) action(*this);
    }
    Calls& _log;
    std::string _label;
};

size_t CountOf(const Calls& log, const std::string& call) {
    return static_cast<size_t>(std::count(log.begin(), log.end(), call));
}

enum class Victim { Self, Earlier, Later };

const char* VictimName(Victim v) {
    switch (v) {
        case Victim::Self: return "self";
        case Victim::Earlier: return "earlier";
        case Victim::Later: return "later";
    }
    return "?";
}

// Three probes a, b, c on one object; b acts on the chosen victim from one of its calls.
struct ThreeProbes {
    Calls log;  // outlives the world, which logs while it tears down
    TestSupport::TestWorld world;
    SceneObject* object = nullptr;
    Probe* probes[3] = {};

    ThreeProbes() {
        object = &world.Create("holder");
        // Switched off before the probes are added, so that no OnEnable runs until a test has set
        // its actions and activates the object itself.
        object->SetActive(false);
        const char* labels[] = {"a", "b", "c"};
        for (int i = 0; i < 3; ++i) probes[i] = &object->AddComponent<Probe>(log, labels[i]);
    }
    // Earlier and later are relative to b at index 1, the probe that acts: Earlier gives a at 0,
    // Later gives c at 2.
    Probe& VictimOf(Victim v) { return *probes[v == Victim::Self ? 1 : v == Victim::Earlier ? 0 : 2]; }
};

TEST(SceneObject, AComponentDestroyedWhileTheObjectActivatesSkipsNoOther) {
    for (Victim victim : {Victim::Self, Victim::Earlier, Victim::Later}) {
        ThreeProbes t;
        Probe& target = t.VictimOf(victim);
        t.probes[1]->onEnable = [&target](Probe&) { target.Destroy(); };
        // The walk goes a, b, c, and b destroys the victim in the middle of it. If destroying a
        // closed the gap at once, c would slide from index 2 to 1, where the walk already is, and
        // be skipped.
        t.object->SetActive(true);
        t.world.Step(2);
        for (Probe* p : t.probes) {
            // The victim's slot is dropped at the end of a frame, so after the steps only its
            // address may be compared; the probe itself must not be used.
            if (p == &target) continue;
            const std::string label = p == t.probes[0] ? "a" : p == t.probes[1] ? "b" : "c";
            EXPECT_TRUE(p->IsActiveAndEnabled()) << VictimName(victim) << " " << label;
            // Two steps give two updates. A probe that the activation walk had missed would not be
            // updated at all.
            EXPECT_EQ(CountOf(t.log, label + ":Update"), 2u) << VictimName(victim) << " " << label;
        }
        EXPECT_EQ(t.object->GetComponents<Probe>().size(), 2u) << VictimName(victim);
    }
}

TEST(SceneObject, AComponentDestroyedWhileTheObjectDeactivatesSkipsNoOther) {
    for (Victim victim : {Victim::Self, Victim::Earlier, Victim::Later}) {
        ThreeProbes t;
        Probe& target = t.VictimOf(victim);
        t.object->SetActive(true);
        t.world.Step();
        // Set only after all three are enabled and have run a frame, so that the deactivation
        // below is a full one for each of them.
        t.probes[1]->onDisable = [&target](Probe&) { target.Destroy(); };
        t.log.clear();
        t.object->SetActive(false);
        t.world.Step(2);
        for (const char* label : {"a", "b", "c"}) {
            // The victim counts too. An earlier one got its call from the walk, and Destroy must
            // not repeat it; a later one gets it from Destroy, and the walk must not add a second.
            EXPECT_EQ(CountOf(t.log, std::string(label) + ":OnDisable"), 1u) << VictimName(victim) << " " << label;
            EXPECT_EQ(CountOf(t.log, std::string(label) + ":Update"), 0u) << VictimName(victim) << " " << label;
        }
        for (Probe* p : t.probes) {
            if (p == &target) continue;
            EXPECT_FALSE(p->IsActiveAndEnabled()) << VictimName(victim);
        }
    }
}

TEST(SceneObject, DestroyedComponentsKeepTheirSlotUntilTheEndOfTheFrame) {
    ThreeProbes t;
    t.object->SetActive(true);
    ObjectPtr<Probe> weak(t.probes[0]);
    t.probes[0]->Destroy();
    // The weak pointer turns empty at the call to Destroy, although the component keeps its slot
    // until the frame ends.
    EXPECT_FALSE(weak);
    EXPECT_EQ(t.object->ComponentCount(), 3u) << "the slot stays while walks may be under way";
    // Lookup passes over the destroyed probe in slot 0 and returns the next live one.
    EXPECT_EQ(t.object->GetComponent<Probe>(), t.probes[1]);
    t.world.Step();
    EXPECT_EQ(t.object->ComponentCount(), 2u);
    // With the slot dropped, the rest close up, and b moves from index 1 to 0.
    EXPECT_EQ(&t.object->ComponentAt(0), t.probes[1]);
}

TEST(Engine, EveryLiveComponentGetsOneUpdateAFrameWhateverAnUpdateChanges) {
    Calls log;
    TestSupport::TestWorld world;
    auto& first = world.Create("first").AddComponent<Probe>(log, "first");
    auto& doomed = world.Create("doomed").AddComponent<Probe>(log, "doomed");
    auto& toggled = world.Create("toggled").AddComponent<Probe>(log, "toggled");
    auto& last = world.Create("last").AddComponent<Probe>(log, "last");
    world.Step();
    // The probe's Update runs again in the second measured frame. Without this flag it would reach
    // for doomed, which is gone by then, and add another born.
    bool acted = false;
    first.onUpdate = [&](Probe&) {
        if (acted) return;
        acted = true;
        doomed.Owner().Destroy();
        // Off and on again: it moves to the end of the update list.
        toggled.SetEnabled(false);
        toggled.SetEnabled(true);
        world.Create("born").AddComponent<Probe>(log, "born");
    };
    log.clear();
    world.Step();
    EXPECT_EQ(CountOf(log, "first:Update"), 1u);
    // It was created after first, so its turn had not come when first destroyed it, and it must
    // not get one any more.
    EXPECT_EQ(CountOf(log, "doomed:Update"), 0u);
    // Leaving the list and joining it again within the frame must cost it no update and give it no
    // second one.
    EXPECT_EQ(CountOf(log, "toggled:Update"), 1u);
    EXPECT_EQ(CountOf(log, "last:Update"), 1u);
    EXPECT_EQ(CountOf(log, "born:Update"), 0u) << "started in the next frame";
    EXPECT_TRUE(last.HasStarted());
    log.clear();
    world.Step();
    EXPECT_EQ(CountOf(log, "born:Start"), 1u);
    EXPECT_EQ(CountOf(log, "born:Update"), 1u);
    EXPECT_EQ(CountOf(log, "toggled:Update"), 1u);
}

TEST(SceneObject, DestroyingAParentReachesEveryChildWhateverTheChildrenDo) {
    Calls log;
    TestSupport::TestWorld world;
    auto& parent = world.Create("parent");
    auto& a = world.Create("a", &parent);
    auto& b = world.Create("b", &parent);
    auto& c = world.Create("c", &parent);
    auto& probe = a.AddComponent<Probe>(log, "a");
    b.AddComponent<Probe>(log, "b");
    c.AddComponent<Probe>(log, "c");
    // While going, a moves c to the front, where the walk has already been, and adds a child.
    probe.onDisable = [&](Probe&) {
        c.SetAsFirstSibling();
        world.Create("late", &parent).AddComponent<Probe>(log, "late");
    };
    // Lets the probes be enabled and started first, so that the destruction below has an OnDisable
    // to call.
    world.Step();
    parent.Destroy();
    for (const char* label : {"a", "b", "c"}) {
        // After a's action the children stand as c, a, b, late. A walk by index that goes on from
        // 0 to 1 would meet a again and never reach c, so the count has to be exactly one for
        // each.
        EXPECT_EQ(CountOf(log, std::string(label) + ":OnDestroy"), 1u) << label;
    }
    EXPECT_EQ(CountOf(log, "late:OnEnable"), 0u) << "made under a parent that is going";
    world.Step();
    EXPECT_EQ(world.Scene().RootCount(), 0u);
}

TEST(SceneObject, ActivityStaysConsistentWhenCallbacksMoveOrSwitchSiblings) {
    Calls log;
    TestSupport::TestWorld world;
    auto& parent = world.Create("parent");
    auto& outside = world.Create("outside");
    auto& a = world.Create("a", &parent);
    auto& b = world.Create("b", &parent);
    auto& c = world.Create("c", &parent);
    auto& probeA = a.AddComponent<Probe>(log, "a");
    auto& probeB = b.AddComponent<Probe>(log, "b");
    auto& probeC = c.AddComponent<Probe>(log, "c");
    world.Step();
    // Switching the parent off: a takes b out to an active object, so b stays on; c goes off.
    probeA.onDisable = [&](Probe&) { b.SetParent(&outside); };
    parent.SetActive(false);
    // By now b hangs under an active object. Its state has to follow its present parent, not the
    // one whose deactivation is still under way.
    EXPECT_TRUE(b.ActiveInHierarchy());
    EXPECT_TRUE(probeB.IsActiveAndEnabled());
    EXPECT_FALSE(probeC.IsActiveAndEnabled());
    // Switching it on again: a switches c off on the way.
    probeA.onDisable = nullptr;
    // The walk over the parent's children hasn't reached c when a switches it off, so c's own
    // switch must hold although the parent is becoming active.
    probeA.onEnable = [&](Probe&) { c.SetActive(false); };
    parent.SetActive(true);
    EXPECT_TRUE(probeA.IsActiveAndEnabled());
    EXPECT_FALSE(c.ActiveInHierarchy());
    EXPECT_FALSE(probeC.IsActiveAndEnabled());
    log.clear();
    world.Step();
    EXPECT_EQ(CountOf(log, "c:Update"), 0u);
    // This update comes through outside, where b has stayed since it was moved; the parent now
    // holds only a and c.
    EXPECT_EQ(CountOf(log, "b:Update"), 1u);
}

// Where a scene load is asked for from inside a frame.
enum class Caller { Update, Routine, Contact, Click };

const char* CallerName(Caller c) {
    switch (c) {
        case Caller::Update: return "Update";
        case Caller::Routine: return "routine";
        case Caller::Contact: return "contact";
        case Caller::Click: return "click";
    }
    return "?";
}

// Asks for the load, then goes on using its own members, as real callers do.
class Loader : public Component, public IContactListener2D {
public:
    explicit Loader(bool& loaded) : _loaded(loaded) {}
    bool inUpdate = false;
    int after = 0;  // touched after the load returned

    void Update() override {
        if (inUpdate) Load();
    }
    void OnCollisionEnter2D(const Collision2D&) override { Load(); }
    FrameRoutine IeLoad() {
        co_await NextFrame();
        Load();
        // By the next frame the scene has been replaced and this component with it, so the routine
        // has to end at this wait; going on would write to a member that no longer exists.
        co_await NextFrame();
        ++after;
    }
    void Load() {
        // The result is true even when the load is only put off to the end of the frame, so it
        // means accepted, not finished. The two lines below use the owner and a member, and would
        // touch freed memory if the scene were torn down inside this call.
        _loaded = Engine::Current().LoadSceneNow("Next");
        Owner().SetName(Owner().Name() + "!");
        ++after;
    }

private:
    bool& _loaded;  // outlives the scene
};

TEST(Engine, LoadSceneNowInsideAFrameLoadsAtTheEndOfTheFrame) {
    for (Caller caller : {Caller::Update, Caller::Routine, Caller::Contact, Caller::Click}) {
        UiTests::UiTestWorld ui;
        PhysicsSystem physics;
        Engine& engine = ui.world.Engine();
        engine.AddSystem(physics);
        int built = 0;
        engine.RegisterScene("Next", [&built](Scene& scene) {
            ++built;
            SceneObject::CreateIn(scene, "fresh");
        });
        LogCapture capture;
        // A click needs something with a place on the screen to land on, so that case uses a
        // panel; the others do with a plain object.
        SceneObject& host = caller == Caller::Click ? ui.Panel("host", {0, 0}, {400, 200}) : ui.world.Create("host");
        bool loaded = false;
        Loader& loader = host.AddComponent<Loader>(loaded);
        if (caller == Caller::Update) loader.inUpdate = true;
        if (caller == Caller::Routine) loader.StartRoutine(loader.IeLoad());
        if (caller == Caller::Contact) {
            host.AddComponent<BoxCollider2D>(Vector2{1, 10});
            SceneObject& ball = ui.world.Create("ball");
            ball.GetTransform().SetPosition({-2, 0, 0});
            // At 12 units a second the ball covers the 2 units to x = 0 in a sixth of a second, so
            // the contact comes well within the 60 frames allowed below.
            ball.AddComponent<Rigidbody2D>().SetVelocity({12, 0});
            ball.AddComponent<CircleCollider2D>(0.12f);
        }
        if (caller == Caller::Click) {
            host.AddComponent<Button>().OnClick.Subscribe([&loader] { loader.Load(); });
            ui.script.Click(ui.NextFrame(), ui.CenterOf(host));
        }
        // Ends with the frame in which the load was asked for. The load happens at the end of that
        // same Step, so the checks below need no further frame.
        for (int frame = 0; frame < 60 && !loaded; ++frame) ui.Step();
        ASSERT_TRUE(loaded) << CallerName(caller);
        // One request builds the scene once; the load at the end of the frame must not be
        // repeated.
        EXPECT_EQ(built, 1) << CallerName(caller);
        EXPECT_EQ(engine.ActiveScene().Name(), "Next") << CallerName(caller);
        EXPECT_NE(engine.ActiveScene().FindRoot("fresh"), nullptr) << CallerName(caller);
        EXPECT_TRUE(capture.Contains(LogLevel::Warning,
                                     "Scene 'Next' is loaded at the end of the frame: LoadSceneNow was called inside a frame"))
            << CallerName(caller);
        // The system is local to this pass of the loop and is destroyed before the engine, so the
        // engine has to let go of it first.
        engine.RemoveSystem(physics);
    }
}

TEST(Engine, LoadSceneNowBetweenFramesLoadsAtOnce) {
    TestSupport::TestWorld world;
    world.Engine().RegisterScene("Next", [](Scene& scene) { SceneObject::CreateIn(scene, "fresh"); });
    EXPECT_FALSE(world.Engine().IsInsideFrame());
    ASSERT_TRUE(world.Engine().LoadSceneNow("Next"));
    EXPECT_EQ(world.Scene().Name(), "Next");
    EXPECT_FALSE(world.Engine().HasPendingLoad());
}

TEST(Engine, LoadSceneNowFromASceneBeingBuiltWaitsForTheEndOfTheNextFrame) {
    TestSupport::TestWorld world;
    struct Redirect : Component {
        // Runs while First is still being built, so switching at once would replace the scene
        // under the builder that is filling it.
        void Awake() override { Engine::Current().LoadSceneNow("Second"); }
    };
    world.Engine().RegisterScene("First", [](Scene& scene) { SceneObject::CreateIn(scene, "r").AddComponent<Redirect>(); });
    world.Engine().RegisterScene("Second", [](Scene& scene) { SceneObject::CreateIn(scene, "fresh"); });
    ASSERT_TRUE(world.Engine().LoadSceneNow("First"));
    // The outer call succeeds and leaves First in place, with the request for Second pending.
    // First then lives through one whole frame before the Step below ends with the switch.
    EXPECT_EQ(world.Scene().Name(), "First");
    EXPECT_TRUE(world.Engine().HasPendingLoad());
    world.Step();
    EXPECT_EQ(world.Scene().Name(), "Second");
}

}  // namespace

// Structure changes (a scene load now, adding and removing systems, re-parenting, destroying,
// creating) from every kind of callback: each one waits for a safe point or is refused with a
// logged reason, and every object that woke gets its OnDestroy.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Event.h"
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

// Lifecycle calls by label: "label:Call" -> how often.
using Tallies = std::map<std::string, int>;

// Counts its lifecycle calls into tallies that outlive the world.
class Tally : public Component {
public:
    // The map is held by reference, so it has to be declared before the world: OnDestroy still
    // writes to it while the world is going down.
    Tally(Tallies& tallies, std::string label) : _tallies(tallies), _label(std::move(label)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    // A key that is not there yet starts at 0, so the first disable of "neighbour" leaves
    // "neighbour:OnDisable" at 1.
    void Note(const std::string& call) { ++_tallies[_label + ":" + call]; }
    Tallies& _tallies;
    std::string _label;
};

// Looks the key up without inserting it, so a call that never came reads as 0 and asking leaves no
// empty entry for ExpectBalanced to find.
int CountOf(const Tallies& tallies, const std::string& key) {
    const auto it = tallies.find(key);
    return it == tallies.end() ? 0 : it->second;
}

// Every label that woke went all the way: one OnEnable per OnDisable, one OnDestroy per Awake.
void ExpectBalanced(const Tallies& tallies, const std::string& where) {
    // Keys are cut at their first colon, so a label must not contain one. A label appears once per
    // kind of call it noted ("mover:Awake" and "mover:OnDestroy" give "mover" twice), which only
    // repeats its checks.
    std::vector<std::string> labels;
    for (const auto& [key, count] : tallies) labels.push_back(key.substr(0, key.find(':')));
    for (const std::string& label : labels) {
        // Each label must belong to one object within a case: two objects sharing one would count
        // two Awakes and fail here. The totals only match once the world is gone, so the caller
        // shuts it down first.
        EXPECT_LE(CountOf(tallies, label + ":Awake"), 1) << where << " " << label;
        EXPECT_EQ(CountOf(tallies, label + ":Awake"), CountOf(tallies, label + ":OnDestroy")) << where << " " << label;
        EXPECT_EQ(CountOf(tallies, label + ":OnEnable"), CountOf(tallies, label + ":OnDisable")) << where << " " << label;
    }
}

// Counts the frames it took part in.
struct CountingSystem : EngineSystem {
    int calls = 0;
    void PollInput() override { ++calls; }
};

// Runs an action from one of its lifecycle calls.
class Acting : public Component {
public:
    // An empty function means the call does nothing. onDisable and onDestroy run each time their
    // call comes, onUpdate only once per assignment.
    std::function<void()> onDisable, onDestroy, onUpdate;
    void OnDisable() override {
        if (onDisable) onDisable();
    }
    void OnDestroy() override {
        if (onDestroy) onDestroy();
    }
    void Update() override {
        // The action is moved out of the field before it runs, so later frames find it empty and
        // the running function lives in a local, whatever it does to this component.
        if (auto act = std::exchange(onUpdate, {})) act();
    }
};

TEST(StructureGuard, LoadSceneNowFromOnDisableBetweenFramesWaitsForTheEndOfTheNextFrame) {
    Tallies tallies;
    TestSupport::TestWorld world;
    world.Engine().RegisterScene("Next", [](Scene& scene) { SceneObject::CreateIn(scene, "fresh"); });
    SceneObject& object = world.Create("object");
    object.AddComponent<Acting>().onDisable = [] { Engine::Current().LoadSceneNow("Next"); };
    // Added after the acting component, so the walk reaches it only after the load was asked for;
    // its count tells whether the walk was cut short.
    object.AddComponent<Tally>(tallies, "neighbour");
    world.Step();
    LogCapture capture;
    object.SetActive(false);
    EXPECT_EQ(world.Scene().Name(), "Untitled") << "nothing is freed under the walk over the components";
    EXPECT_EQ(CountOf(tallies, "neighbour:OnDisable"), 1) << "the walk went on past the load";
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "Scene 'Next' is loaded at the end of the next frame: LoadSceneNow "
                                                    "was called during a walk over an object's components"));
    // The end of this frame loads the scene and destroys the old one, so the reference to object
    // must not be used from here on.
    world.Step();
    EXPECT_EQ(world.Scene().Name(), "Next");
    EXPECT_NE(world.Scene().FindRoot("fresh"), nullptr);
    EXPECT_EQ(CountOf(tallies, "neighbour:OnDestroy"), 1);
}

TEST(StructureGuard, LoadSceneNowFromOnDestroyWhileTheEngineShutsDownIsRefused) {
    Tallies tallies;
    LogCapture capture;
    // Starts as true so that only a refused call can turn it false; a callback that never ran
    // would fail the check.
    bool loaded = true;
    {
        // The inner scope ends the world while tallies, capture and loaded are still there to be
        // read. Leaving it is the shutdown under test.
        TestSupport::TestWorld world;
        world.Engine().RegisterScene("Next", [&tallies](Scene& scene) {
            SceneObject::CreateIn(scene, "fresh").AddComponent<Tally>(tallies, "fresh");
        });
        world.Create("loader").AddComponent<Acting>().onDestroy = [&loaded] {
            loaded = Engine::Current().LoadSceneNow("Next");
        };
        // Made after the loader, so its OnDestroy comes after the refused load and shows that the
        // teardown continued.
        world.Create("later").AddComponent<Tally>(tallies, "later");
        world.Step();
    }
    // The answer separates the two outcomes: a load that merely waits returns true, as the routine
    // test below expects, and a refused one returns false.
    EXPECT_FALSE(loaded);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Scene 'Next' couldn't be loaded because the engine is shutting down"));
    EXPECT_EQ(CountOf(tallies, "fresh:Awake"), 0) << "no scene is built during the shutdown";
    EXPECT_EQ(CountOf(tallies, "later:OnDestroy"), 1) << "the teardown went on past the refusal";
}

TEST(StructureGuard, AnObjectMovedUnderAParentDestroyedEarlierInTheFrameStaysAndIsDestroyedLater) {
    Tallies tallies;
    LogCapture capture;
    {
        TestSupport::TestWorld world;
        SceneObject& parent = world.Create("parent");
        SceneObject& mover = world.Create("mover");
        mover.AddComponent<Tally>(tallies, "mover");
        world.Create("actor").AddComponent<Acting>().onUpdate = [&parent, &mover] {
            parent.Destroy();
            // Destroy has only marked the parent at this point, so the reference can still be
            // passed in the same callback. The move is refused and mover stays a root, instead of
            // being freed along with the parent.
            mover.SetParent(&parent);
        };
        // The second frame gives a late loss of mover time to show: a move that was wrongly
        // accepted could take it away after the callback had returned.
        world.Step(2);
        EXPECT_TRUE(capture.Contains(LogLevel::Error, "Cannot move mover under parent: it is destroyed"));
        EXPECT_EQ(mover.Parent(), nullptr);
        EXPECT_TRUE(mover.ActiveInHierarchy());
        EXPECT_EQ(CountOf(tallies, "mover:OnDisable"), 0);
    }
    // The count was still 0 inside the block, so this single OnDisable comes from the end of the
    // world and not from the destroyed parent.
    EXPECT_EQ(CountOf(tallies, "mover:OnDisable"), 1);
    EXPECT_EQ(CountOf(tallies, "mover:OnDestroy"), 1);
}

TEST(StructureGuard, ASystemAddedFromAButtonClickTakesPartFromTheNextFrame) {
    // The engine works on the system itself and not on a copy, so the counters are declared before
    // the world and outlive it.
    CountingSystem added;
    CountingSystem later[2];  // after the UI in the walk, filling the list to its capacity of four
    UiTests::UiTestWorld ui;
    for (CountingSystem& system : later) ui.world.Engine().AddSystem(system);
    SceneObject& button = ui.Panel("button", {0, 0}, {300, 120});
    int clicks = 0;
    // Declared after the world, so the connection is released before the button it listens to.
    // With the list already full, adding a fifth system here makes it grow while it is being
    // walked.
    const ScopedConnection click = Connect(button.AddComponent<Button>().OnClick, [&] {
        ++clicks;
        ui.world.Engine().AddSystem(added);
    });
    ui.Step();
    // Down in one frame, up in the next: the click comes with the release.
    ui.script.Click(ui.NextFrame(), ui.CenterOf(button));
    ui.Step(2);
    ASSERT_EQ(clicks, 1);
    EXPECT_EQ(added.calls, 0) << "the systems walk under way does not reach it";
    // The system was added in the second of the two click frames and first called in the one
    // after, so these two frames give exactly 2.
    ui.Step(2);
    EXPECT_EQ(added.calls, 2);
    // One frame before the click, two for press and release and two afterwards make 5. A walk that
    // broke when the list grew would skip a call and leave 4.
    for (const CountingSystem& system : later) EXPECT_EQ(system.calls, 5) << "every frame, the click's included";
    ui.world.Engine().RemoveSystem(added);
    for (CountingSystem& system : later) ui.world.Engine().RemoveSystem(system);
}

TEST(StructureGuard, ASystemRemovedDuringAFrameGetsNoFurtherCall) {
    struct Remover : EngineSystem {
        EngineSystem* victim = nullptr;
        void PollInput() override {
            // The pointer is cleared as it is read, so the system is removed once and later frames
            // do nothing.
            if (victim) Engine::Current().RemoveSystem(*std::exchange(victim, nullptr));
        }
    };
    TestSupport::TestWorld world;
    Remover remover;
    CountingSystem removed;
    // The remover is added first, so in the frame of the removal its turn comes before the
    // victim's. The victim must then miss that same frame, not just the following ones.
    world.Engine().AddSystem(remover);
    world.Engine().AddSystem(removed);
    world.Step();
    ASSERT_EQ(removed.calls, 1);
    remover.victim = &removed;
    // Two frames run, the one with the removal and one after it; the count has to stay at 1
    // through both.
    world.Step(2);
    EXPECT_EQ(removed.calls, 1);
    // The remover is declared after the world and is destroyed before it, so it has to leave the
    // engine here or the engine would be left with a dead reference.
    world.Engine().RemoveSystem(remover);
}

TEST(StructureGuard, AnObjectMadeUnderADestroyedParentNeverWakes) {
    Tallies tallies;
    LogCapture capture;
    {
        TestSupport::TestWorld world;
        SceneObject& parent = world.Create("parent");
        world.Step();
        parent.Destroy();
        // The parent is marked but not yet freed, so it can still be named as a parent. The new
        // object is born destroyed, and its component is never handed out by GetComponent.
        SceneObject& late = world.Create("late", &parent);
        late.AddComponent<Tally>(tallies, "late");
        // These checks come before the next frame, because the object goes with its parent and the
        // reference is not to be used after that.
        EXPECT_TRUE(late.IsDestroyed());
        EXPECT_EQ(late.GetComponent<Tally>(), nullptr);
        EXPECT_TRUE(capture.Contains(LogLevel::Warning, "'late' is made under 'parent', which is destroyed: it goes with it"));
        world.Step();
    }
    // Read after the world has ended, so it covers the frame and the teardown: neither may wake
    // the object.
    EXPECT_EQ(CountOf(tallies, "late:Awake"), 0);
}

FrameRoutine LoadsAtOnce(bool& loaded, int& after) {
    // StartRoutine runs the body up to its first wait, so this call happens inside the engine's
    // walk over the routines. Both references are kept across the wait, and the caller's variables
    // must live until the routine ends.
    loaded = Engine::Current().LoadSceneNow("Next");
    ++after;
    co_await NextFrame();
    ++after;
}

TEST(StructureGuard, LoadSceneNowFromARoutineStartedBetweenFramesWaitsForItsWait) {
    TestSupport::TestWorld world;
    world.Engine().RegisterScene("Next", [](Scene& scene) { SceneObject::CreateIn(scene, "fresh"); });
    auto& host = world.Create("host").AddComponent<Acting>();
    bool loaded = false;
    int after = 0;
    LogCapture capture;
    const RoutineHandle handle = host.StartRoutine(LoadsAtOnce(loaded, after));
    EXPECT_TRUE(loaded);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(world.Scene().Name(), "Untitled") << "its owner outlives the routine's run";
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "Scene 'Next' is loaded at the end of the next frame: LoadSceneNow "
                                                    "was called during a walk over the routines"));
    // One frame does both things in order: the routine resumes and finishes, then the frame's end
    // loads the scene and takes the host with it.
    world.Step();
    EXPECT_EQ(world.Scene().Name(), "Next");
    EXPECT_EQ(after, 2) << "resumed in the frame whose end loaded the scene";
    // The handle may still be asked after its owner went with the old scene; it simply reports
    // that nothing runs.
    EXPECT_FALSE(handle.IsRunning());
}

TEST(StructureGuard, ObjectsMadeWhileTheirSceneIsTornDownNeverWake) {
    Tallies tallies;
    LogCapture capture;
    TestSupport::TestWorld world;
    world.Engine().RegisterScene("Next", [](Scene& scene) { SceneObject::CreateIn(scene, "fresh"); });
    // The first root to go makes a root and a child under the last one, not reached yet.
    SceneObject& first = world.Create("first");
    SceneObject& last = world.Create("last");
    last.AddComponent<Tally>(tallies, "last");
    first.AddComponent<Acting>().onDestroy = [&tallies, &last] {
        // Create without a scene uses the current one, which during the load is still the old
        // scene "Untitled". Anything made there would be left without a teardown of its own if it
        // woke.
        SceneObject::Create("root").AddComponent<Tally>(tallies, "root");
        SceneObject::Create("child", &last).AddComponent<Tally>(tallies, "child");
    };
    world.Step();
    // Called between frames and outside any walk, so the load happens at once: the new name is
    // visible on the next line without a frame in between.
    ASSERT_TRUE(world.Engine().LoadSceneNow("Next"));
    EXPECT_EQ(world.Scene().Name(), "Next");
    EXPECT_EQ(CountOf(tallies, "root:Awake"), 0);
    EXPECT_EQ(CountOf(tallies, "child:Awake"), 0);
    // Receiving a child in mid-teardown must not make the last root be skipped or destroyed twice.
    EXPECT_EQ(CountOf(tallies, "last:OnDestroy"), 1);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "'root' is made in scene 'Untitled' while it is torn down: it never comes alive"));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "'child' is made in scene 'Untitled' while it is torn down: it never comes alive"));
}

// The structure changes of the table, and the callbacks they are made from.
enum class Op { LoadSceneNow, AddSystem, RemoveSystem, SetParent, Destroy, Create };
// Destroy and Teardown both arrive through OnDestroy. They differ in the cause: Drive destroys the
// one object for the first and ends the whole world for the second.
enum class From { Enable, Disable, Update, LateUpdate, Destroy, Collision, Routine, Event, Click, Teardown };

// The switch has no default, so a compiler can warn when a new value lacks a name; "?" is left for
// values outside the enum.
const char* OpName(Op op) {
    switch (op) {
        case Op::LoadSceneNow: return "LoadSceneNow";
        case Op::AddSystem: return "AddSystem";
        case Op::RemoveSystem: return "RemoveSystem";
        case Op::SetParent: return "SetParent";
        case Op::Destroy: return "Destroy";
        case Op::Create: return "Create";
    }
    return "?";
}

const char* FromName(From from) {
    switch (from) {
        case From::Enable: return "OnEnable";
        case From::Disable: return "OnDisable";
        case From::Update: return "Update";
        case From::LateUpdate: return "LateUpdate";
        case From::Destroy: return "OnDestroy";
        case From::Collision: return "collision";
        case From::Routine: return "routine";
        case From::Event: return "event";
        case From::Click: return "click";
        case From::Teardown: return "teardown";
    }
    return "?";
}

// Makes its change once, from the one callback it was given.
class Actor : public Component, public IContactListener2D {
public:
    // The event is held by reference and must outlive the actor; Stage declares it before the
    // world for this reason.
    Actor(From from, Event<>& poke, std::function<void()> change)
        : _from(from), _poke(poke), _change(std::move(change)) {}

    void Awake() override {
        // The handler captures this, so the connection is kept as a member and ends together with
        // the component.
        _connection = Connect(_poke, [this] { ActFrom(From::Event); });
    }
    void OnEnable() override { ActFrom(From::Enable); }
    void Start() override {
        if (_from == From::Routine) StartRoutine(IeAct());
    }
    void Update() override { ActFrom(From::Update); }
    void LateUpdate() override { ActFrom(From::LateUpdate); }
    void OnDisable() override { ActFrom(From::Disable); }
    // Both kinds are offered, and ActFrom lets through only the one this actor was built for, so
    // at most one of them makes the change.
    void OnDestroy() override {
        ActFrom(From::Destroy);
        ActFrom(From::Teardown);
    }
    void OnCollisionEnter2D(const Collision2D&) override { ActFrom(From::Collision); }
    void OnClick() { ActFrom(From::Click); }
    bool Acted() const { return _acted; }

private:
    FrameRoutine IeAct() {
        // The wait moves the change into a resumed routine; without it the change would run inside
        // Start.
        co_await NextFrame();
        ActFrom(From::Routine);
    }
    void ActFrom(From from) {
        if (from != _from || _acted) return;
        // Set before the change runs, so a callback set off by the change itself cannot start it
        // again. Update comes every frame, and without the flag Create would make a new "born"
        // each time and break the count of one Awake.
        _acted = true;
        _change();
    }

    From _from;
    Event<>& _poke;
    std::function<void()> _change;
    ScopedConnection _connection;
    bool _acted = false;
};

// Everything one case needs; what must outlive the world comes first.
struct Stage {
    // Members are destroyed in reverse order, so the world goes before the tallies, the event and
    // the systems that its last callbacks may still use.
    Tallies tallies;
    LogCapture capture;
    Event<> poke;
    CountingSystem added;
    CountingSystem removed;
    // No call count is ever negative, so if the removal never ran, the comparison with
    // removed.calls fails instead of passing by chance.
    int removedCallsAtRemoval = -1;
    // Starts as true, so the refusal expected during a teardown can only come from a real answer.
    bool loadAnswer = true;
    bool changed = false;  // the callback under test made its change
    PhysicsSystem physics;
    // Held by pointer so that Shutdown can end the world at a chosen moment while the rest of the
    // stage stays readable.
    std::unique_ptr<UiTests::UiTestWorld> ui = std::make_unique<UiTests::UiTestWorld>();
    SceneObject* actorObject = nullptr;
    Actor* actor = nullptr;
    // Unlike the raw pointers around them, these two read as null once their object is destroyed,
    // so they can be tested after a change that may have freed it.
    ObjectPtr<Actor> actorAlive;
    ObjectPtr<SceneObject> victim;
    SceneObject* mover = nullptr;
    SceneObject* newParent = nullptr;

    Stage(Op op, From from) {
        Engine& engine = ui->world.Engine();
        engine.AddSystem(physics);
        engine.AddSystem(removed);
        engine.RegisterScene("Next", [this](Scene& scene) {
            SceneObject::CreateIn(scene, "fresh").AddComponent<Tally>(tallies, "fresh");
        });
        // The actor comes first among the roots, so that a teardown reaches it before the others.
        actorObject = from == From::Click ? &ui->Panel("actor", {0, 0}, {300, 120}) : &ui->world.Create("actor");
        // Switched off before the actor is added, so OnEnable waits for Drive to switch the object
        // on. By then victim, mover and newParent are set, and the change has something to work
        // on.
        if (from == From::Enable) actorObject->SetActive(false);
        actor = &actorObject->AddComponent<Actor>(from, poke, [this, op] { Change(op); });
        actorAlive = actor;
        actorObject->AddComponent<Tally>(tallies, "neighbour");
        if (from == From::Click) {
            actorObject->AddComponent<Button>().OnClick.Subscribe([this] { actor->OnClick(); });
        }
        if (from == From::Collision) {
            actorObject->AddComponent<BoxCollider2D>(Vector2{1, 10});
            SceneObject& ball = ui->world.Create("ball");
            // The ball starts 2 units left of the actor and moves right at 12, so it needs at most
            // 2/12, about 0.17 of a second, to arrive. That is well within Drive's limit of 60
            // frames, and the box is tall enough that some vertical drift does not make it miss.
            ball.GetTransform().SetPosition({-2, 0, 0});
            ball.AddComponent<Rigidbody2D>().SetVelocity({12, 0});
            ball.AddComponent<CircleCollider2D>(0.12f);
        }
        SceneObject& doomed = ui->world.Create("victim");
        doomed.AddComponent<Tally>(tallies, "victim");
        victim = &doomed;
        mover = &ui->world.Create("mover");
        mover->AddComponent<Tally>(tallies, "mover");
        newParent = &ui->world.Create("newParent");
        newParent->AddComponent<Tally>(tallies, "newParent");
    }
    ~Stage() {
        if (ui) Shutdown();
    }
    Engine& TheEngine() { return ui->world.Engine(); }
    void Shutdown() {
        // The engine is reached through ui, so physics must be removed before the reset.
        // Afterwards ui is null and neither TheEngine nor Shutdown may be called, which is why the
        // destructor checks it first.
        TheEngine().RemoveSystem(physics);
        ui.reset();
    }

    void Change(Op op) {
        changed = true;
        // Taken from Engine::Current and not from TheEngine: reset clears the pointer before it
        // deletes the world, so during a teardown ui is already null here.
        Engine& engine = Engine::Current();
        switch (op) {
            case Op::LoadSceneNow: loadAnswer = engine.LoadSceneNow("Next"); break;
            case Op::AddSystem: engine.AddSystem(added); break;
            case Op::RemoveSystem:
                // Noted just before the removal; any call that still reaches the system makes its
                // counter differ from this number.
                removedCallsAtRemoval = removed.calls;
                engine.RemoveSystem(removed);
                break;
            case Op::SetParent: mover->SetParent(newParent); break;
            case Op::Destroy:
                if (SceneObject* v = victim.Get()) v->Destroy();
                break;
            case Op::Create: SceneObject::Create("born").AddComponent<Tally>(tallies, "born"); break;
        }
    }

    // Makes the callback happen, then runs a few frames.
    void Drive(From from) {
        // A full frame comes first so that everything is awake before the trigger. Update and
        // LateUpdate need no trigger and act here, and the routine resumes in a later frame.
        ui->Step();
        switch (from) {
            case From::Enable: actorObject->SetActive(true); break;
            case From::Disable: actorObject->SetActive(false); break;
            case From::Destroy: actorObject->Destroy(); break;
            case From::Event: poke.Invoke(); break;
            case From::Click: ui->script.Click(ui->NextFrame(), ui->CenterOf(*actorObject)); break;
            // Returns at once, because the shutdown cleared ui and the frames below would go
            // through a null pointer.
            case From::Teardown: Shutdown(); return;
            default: break;
        }
        // Stops as soon as the actor has acted. The limit keeps a callback that never comes from
        // looping forever; the test then fails on changed.
        for (int frame = 0; frame < 60 && !Acted(); ++frame) ui->Step();
        // Delayed changes need these frames: a load waits for the end of the next frame, and an
        // added system is first called in the frame after it was added.
        ui->Step(2);
    }
    // An actor that is gone counts as having acted, since its own destruction or the loaded scene
    // may have freed it. The null check has to come first.
    bool Acted() const { return !actorAlive || actorAlive->Acted(); }
};

TEST(StructureGuard, EveryStructureChangeFromEveryKindOfCallbackIsSafe) {
    // Both lists are written out by hand and give 6 x 10 = 60 cases, each with a fresh world. A
    // new enum value is tested only once it is added here too.
    const Op ops[] = {Op::LoadSceneNow, Op::AddSystem, Op::RemoveSystem, Op::SetParent, Op::Destroy, Op::Create};
    const From froms[] = {From::Enable,    From::Disable, From::Update, From::LateUpdate, From::Destroy,
                          From::Collision, From::Routine, From::Event,  From::Click,      From::Teardown};
    for (Op op : ops) {
        for (From from : froms) {
            const std::string where = std::string(OpName(op)) + " from " + FromName(from);
            Stage stage(op, from);
            stage.Drive(from);
            const bool teardown = from == From::Teardown;
            if (!teardown) {
                // What the change promises once the frames ran.
                Engine& engine = stage.TheEngine();
                switch (op) {
                    case Op::LoadSceneNow:
                        EXPECT_TRUE(stage.loadAnswer) << where;
                        EXPECT_EQ(engine.ActiveScene().Name(), "Next") << where;
                        break;
                    case Op::AddSystem: EXPECT_GT(stage.added.calls, 0) << where; break;
                    case Op::RemoveSystem: EXPECT_EQ(stage.removed.calls, stage.removedCallsAtRemoval) << where; break;
                    case Op::SetParent: EXPECT_EQ(stage.mover->Parent(), stage.newParent) << where; break;
                    case Op::Destroy: EXPECT_FALSE(stage.victim) << where; break;
                    case Op::Create:
                        EXPECT_EQ(CountOf(stage.tallies, "born:Awake"), 1) << where;
                        EXPECT_EQ(CountOf(stage.tallies, "born:OnEnable"), 1) << where;
                        break;
                }
                if (op == Op::AddSystem) engine.RemoveSystem(stage.added);
                stage.Shutdown();
            } else {
                // No frame follows a teardown, so a system added during it must never be called.
                EXPECT_EQ(stage.added.calls, 0) << where;
                if (op == Op::LoadSceneNow) {
                    EXPECT_FALSE(stage.loadAnswer) << where;
                    EXPECT_EQ(CountOf(stage.tallies, "fresh:Awake"), 0) << where;
                }
                if (op == Op::Create) {
                    EXPECT_EQ(CountOf(stage.tallies, "born:Awake"), 0) << where << ": made while torn down";
                }
            }
            // Guards against cases that pass without testing anything: moving an object from a
            // teardown has no check of its own, so a missed callback would go unseen.
            EXPECT_TRUE(stage.changed) << where << ": the callback never ran";
            // The world is gone in both branches by now, so the counts are final. A victim
            // destroyed early by the change must not get a second OnDestroy from the teardown.
            EXPECT_EQ(CountOf(stage.tallies, "victim:OnDestroy"), 1) << where;
            EXPECT_EQ(CountOf(stage.tallies, "neighbour:OnDestroy"), 1) << where;
            ExpectBalanced(stage.tallies, where);
        }
    }
}

}  // namespace

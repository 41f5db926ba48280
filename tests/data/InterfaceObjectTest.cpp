// Interface references, instance holders, singletons and the volume preference.
#include <gtest/gtest.h>

#include "data/InstanceObjectHelper.h"
#include "data/InterfaceObject.h"
#include "data/Pref.h"
#include "data/Singleton.h"
#include "platform/core/Asset.h"
#include "platform/core/Log.h"
#include "platform/io/Prefs.h"
#include "support/TestWorld.h"

using namespace Platform;

namespace Packs::DataManager {
// The interface has no tie to Asset or Component, so getting from a stored object to it takes a
// cast across the class hierarchy at run time.
class IDataStorage {
public:
    virtual ~IDataStorage() = default;
    virtual int Id() const = 0;
};
// Both implementations combine an engine base class with the interface, one living on a scene
// object and one standing alone.
class StorageComponent : public Component, public IDataStorage {
public:
    int Id() const override { return 1; }
};
class StorageAsset : public Asset, public IDataStorage {
public:
    int Id() const override { return 2; }
};
}  // namespace Packs::DataManager

namespace Other {
// An asset without the interface. Its own namespace lets the test see that the log gives the full
// type name.
class UnrelatedAsset : public Asset {};
}  // namespace Other

namespace {

using Packs::DataManager::IDataStorage;
using Packs::InterfaceObject::InterfaceObject;

// An asset and a component are the target themselves, while a scene object has to be searched for
// a component with the interface. The checks compare addresses, so a different object of the right
// type would not pass.
TEST(InterfaceObject, ResolvesAnAssetAComponentOrASceneObjectCarryingOne) {
    TestSupport::TestWorld world;
    Packs::DataManager::StorageAsset asset;
    auto& holder = world.Create("storage holder");
    auto& component = holder.AddComponent<Packs::DataManager::StorageComponent>();

    EXPECT_EQ(InterfaceObject<IDataStorage>(&asset).Value(), &asset);
    EXPECT_EQ(InterfaceObject<IDataStorage>(&component).Value(), &component);
    EXPECT_EQ(InterfaceObject<IDataStorage>(&holder).Value(), &component);
    // The type is known from the template argument, even with no target set.
    EXPECT_EQ(InterfaceObject<IDataStorage>().TargetType(), typeid(IDataStorage));
}

TEST(InterfaceObject, LogsTheGameTextsWhenItCannotResolve) {
    TestSupport::TestWorld world;
    LogCapture capture;
    InterfaceObject<IDataStorage> empty;
    EXPECT_EQ(empty.Value(), nullptr);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "IDataStorage cannot be null!"));

    Other::UnrelatedAsset unrelated;
    // The name lets the test check that the log line carries the failing target as its context.
    unrelated.SetName("Unrelated");
    EXPECT_EQ(InterfaceObject<IDataStorage>(&unrelated).Value(), nullptr);
    ASSERT_TRUE(capture.Contains("Can't cast Other::UnrelatedAsset to Packs::DataManager::IDataStorage"));
    EXPECT_EQ(capture.Lines().back().contextName, "Unrelated");

    // A destroyed target reads as empty.
    auto& object = world.Create("gone");
    InterfaceObject<IDataStorage> toDestroyed(&object.AddComponent<Packs::DataManager::StorageComponent>());
    object.Destroy();
    // The empty reference above has already logged this same text, so the old lines must go or the
    // last check would pass without a new message.
    capture.Clear();
    EXPECT_EQ(toDestroyed.Value(), nullptr);
    EXPECT_TRUE(capture.Contains("IDataStorage cannot be null!"));
}

TEST(InterfaceObject, FollowsARetargetAndAComponentThatWasReplaced) {
    TestSupport::TestWorld world;
    auto& holder = world.Create("storage holder");
    auto& first = holder.AddComponent<Packs::DataManager::StorageComponent>();
    // Refers to the scene object and not to a component, so the component is looked up on the
    // holder and may change over time.
    InterfaceObject<IDataStorage> reference(&holder);
    ASSERT_EQ(reference.Value(), &first);
    EXPECT_EQ(reference.Value(), &first);  // a second read gives the same

    // The component it led to goes and another takes its place on the same object.
    auto& second = holder.AddComponent<Packs::DataManager::StorageComponent>();
    // The second component is already in place when the first goes. A reference that kept its
    // first result without checking it would still return the destroyed one.
    first.Destroy();
    EXPECT_EQ(reference.Value(), &second);

    Packs::DataManager::StorageAsset asset;
    // The target is a plain public field, so nothing announces the change; Value has to notice it
    // at the next read.
    reference.objTarget = &asset;
    EXPECT_EQ(reference.Value(), &asset);
    reference.objTarget = &second;
    EXPECT_EQ(reference.Value(), &second);
}

TEST(InstanceObjectHelper, KeepsTheLastInstanceAndRefusesAnotherType) {
    TestSupport::TestWorld world;
    LogCapture capture;
    Tolvaris::GameComponents::InstanceObjectHelper::InstanceObjectHelper helper;
    EXPECT_EQ(helper.GetInstance<Packs::DataManager::StorageComponent>(), nullptr);
    auto& object = world.Create("published");
    auto& component = object.AddComponent<Packs::DataManager::StorageComponent>();
    helper.SetInstance(&component);
    EXPECT_EQ(helper.GetInstance<Packs::DataManager::StorageComponent>(), &component);
    EXPECT_EQ(helper.GetInstance<Other::UnrelatedAsset>(), nullptr);
    // One line in all so far: neither the read of the empty helper nor the successful one may add
    // to the refusal.
    EXPECT_EQ(capture.Lines().size(), 1u);

    Tolvaris::GameComponents::InstanceHolder<Packs::DataManager::StorageComponent> typed;
    typed.SetInstance(&component);
    // The holder does not keep its instance alive, and must give null afterwards instead of a
    // dangling pointer.
    object.Destroy();
    EXPECT_EQ(typed.Instance(), nullptr);
}

class Manager : public Singleton<Manager> {};

class SceneManager : public Singleton<SceneManager> {
public:
    // With false the manager stays in its scene and is destroyed with it.
    void Awake() override { MakeSingleton(false); }
};

TEST(Singleton, InsMakesAManagerNamedAfterTheClassThatOutlivesSceneLoads) {
    TestSupport::TestWorld world;
    world.Engine().RegisterScene("Next", [](Scene&) {});
    Manager* made = Manager::Ins();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Owner().Name(), "Manager");
    EXPECT_EQ(Manager::Ins(), made);
    world.Engine().LoadScene("Next");
    // LoadScene only asks for the change, which the step carries out.
    world.Step();
    EXPECT_EQ(Manager::Ins(), made);
    EXPECT_FALSE(made->IsDestroyed());
    // Scene loads do not remove this manager, so it is destroyed here to keep it from reaching
    // later tests through Ins.
    made->Owner().Destroy();
}

TEST(Singleton, SecondManagerDestroysItsOwnObjectAndSceneManagersStay) {
    TestSupport::TestWorld world;
    auto& first = world.Create("first").AddComponent<SceneManager>();
    auto& secondObject = world.Create("second");
    // Awake runs inside AddComponent, so the duplicate has already destroyed its whole object by
    // the next line.
    secondObject.AddComponent<SceneManager>();
    EXPECT_TRUE(secondObject.IsDestroyed());
    EXPECT_EQ(SceneManager::Ins(), &first);
    EXPECT_EQ(&first.Owner().GetScene(), &world.Scene());

    // Scene managers go with their scene; the next Ins makes a new one.
    world.Engine().RegisterScene("Next", [](Scene&) {});
    world.Engine().LoadScene("Next");
    world.Step();
    SceneManager* fresh = SceneManager::Ins();
    ASSERT_NE(fresh, nullptr);
    // The name shows that Ins made this object, since the earlier ones were called "first" and
    // "second".
    EXPECT_EQ(fresh->Owner().Name(), "SceneManager");
}

TEST(Singleton, ManagerFoundBeforeItsCreationStepStaysAlive) {
    TestSupport::TestWorld world;
    // An earlier object's creation step asks for the manager while the scene is activated.
    struct Asker : Component {
        Manager* seen = nullptr;
        void Awake() override { seen = Manager::Ins(); }
    };
    Asker* asker = nullptr;
    // The asker is created first, so its Awake runs before the manager's. The builder runs later,
    // during the load, and hands the component out through the captured reference.
    world.Engine().RegisterScene("Built", [&asker](Scene& scene) {
        asker = &SceneObject::CreateIn(scene, "asker").AddComponent<Asker>();
        SceneObject::CreateIn(scene, "manager").AddComponent<Manager>();
    });
    world.Engine().LoadSceneNow("Built");
    ASSERT_NE(asker->seen, nullptr);
    // The lower-case name belongs to the object built with the scene; one made by Ins would be
    // called "Manager".
    EXPECT_EQ(asker->seen->Owner().Name(), "manager");
    // The manager's own Awake comes after Ins has found it, and must recognise itself rather than
    // destroy itself as a duplicate.
    EXPECT_FALSE(asker->seen->IsDestroyed());
    EXPECT_EQ(Manager::Ins(), asker->seen);
    asker->seen->Owner().Destroy();
}

TEST(Pref, VolumeIsOffOnAFreshInstallAndStoredAsOneOrZero) {
    TestSupport::TempFolder folder;
    Prefs::Open(folder.Path());
    EXPECT_FALSE(Pref::isVolumeOn());
    Pref::isVolumeOn(true);
    EXPECT_EQ(Prefs::GetInt("Volume_On"), 1);
    EXPECT_TRUE(Pref::isVolumeOn());
    Pref::SetBool("x", false);
    // The default of 5 would come back if nothing had been stored, so 0 proves that false is
    // written out.
    EXPECT_EQ(Prefs::GetInt("x", 5), 0);
    Prefs::SetInt("x", 2);
    // A stored 2 reads as false, so it is not enough for the number to be other than zero.
    EXPECT_FALSE(Pref::GetBool("x"));
    Prefs::Close();
}

}  // namespace

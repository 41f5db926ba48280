// The engine's per-class lists of enabled components: kept up to date by every enable and
// disable, safe to change while they are walked.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "support/TestWorld.h"

using namespace Platform;

namespace {

// Checks which components the engine lists as enabled, and in what order, when asked by class or
// by interface. Marked can be found both as itself and as IMarked, while Plain shows that other
// classes stay out of those lists. Walk copies a walk over ActiveOfType into a vector so that its
// order can be compared.
class IMarked {
public:
    virtual ~IMarked() = default;
};

class Marked : public Component, public IMarked {};
class Plain : public Component {};

template <class T>
std::vector<T*> Walk(const Engine& engine) {
    std::vector<T*> seen;
    for (T* item : engine.ActiveOfType<T>()) seen.push_back(item);
    return seen;
}

TEST(ActiveComponents, FollowEnablesAndDisablesInTheOrderEnabled) {
    TestSupport::TestWorld world;
    auto& a = world.Create("a").AddComponent<Marked>();
    world.Create("plain").AddComponent<Plain>();
    auto& b = world.Create("b").AddComponent<Marked>();
    const Engine& engine = world.Engine();
    // Asked for by the class and by an interface of it.
    EXPECT_EQ(Walk<Marked>(engine), (std::vector<Marked*>{&a, &b}));
    // Marked has two bases, so its IMarked pointer may hold a different address; the vector's
    // element type converts &a and &b before they are compared.
    EXPECT_EQ(Walk<IMarked>(engine), (std::vector<IMarked*>{&a, &b}));

    a.SetEnabled(false);
    EXPECT_EQ(Walk<Marked>(engine), std::vector<Marked*>{&b});
    auto& c = world.Create("c").AddComponent<Marked>();
    // Enabling again puts a at the end instead of back in its old place: a, b becomes b, then b,
    // c, then b, c, a.
    a.SetEnabled(true);
    EXPECT_EQ(Walk<Marked>(engine), (std::vector<Marked*>{&b, &c, &a}));
    EXPECT_EQ(Walk<IMarked>(engine), (std::vector<IMarked*>{&b, &c, &a}));

    c.Owner().Destroy();
    // Here b leaves the list because its object is inactive; the component's own enabled flag is
    // not touched.
    b.Owner().SetActive(false);
    world.Step();  // the lists are compacted at the end of the frame
    EXPECT_EQ(Walk<Marked>(engine), std::vector<Marked*>{&a});
    EXPECT_EQ(engine.FindAllActive<Marked>(), std::vector<Marked*>{&a});
    EXPECT_EQ(engine.ActiveOfType<Plain>().First()->Owner().Name(), "plain");
    EXPECT_TRUE(engine.ActiveOfType<IMarked>().First() == &a);
}

TEST(ActiveComponents, AWalkSkipsWhatWasDisabledAndLeavesWhatWasEnabledToTheNext) {
    TestSupport::TestWorld world;
    auto& a = world.Create("a").AddComponent<Marked>();
    auto& b = world.Create("b").AddComponent<Marked>();
    auto& c = world.Create("c").AddComponent<Marked>();
    std::vector<Marked*> seen;
    Marked* late = nullptr;
    for (Marked* item : world.Engine().ActiveOfType<Marked>()) {
        seen.push_back(item);
        // Both changes happen while the walk stands on a. It then passes over b, reaches c and
        // ends before late, so seen is a, c; a new walk gives a, c, late.
        if (item == &a) {
            b.SetEnabled(false);
            late = &world.Create("late").AddComponent<Marked>();
        }
    }
    EXPECT_EQ(seen, (std::vector<Marked*>{&a, &c}));
    EXPECT_EQ(Walk<Marked>(world.Engine()), (std::vector<Marked*>{&a, &c, late}));
}

TEST(ActiveComponents, AnEmptyClassHasNoFirst) {
    TestSupport::TestWorld world;
    EXPECT_TRUE(world.Engine().ActiveOfType<Marked>().Empty());
    EXPECT_EQ(world.Engine().ActiveOfType<Marked>().First(), nullptr);
    auto& a = world.Create("a").AddComponent<Marked>();
    EXPECT_EQ(world.Engine().ActiveOfType<Marked>().First(), &a);
}

}  // namespace

// The one walk over an object's live components: by class or interface, safe to change while
// it runs, stopped by a visit that says so.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/SceneObject.h"
#include "support/TestWorld.h"

using namespace Platform;

namespace {

// Not a Component itself, so the walk has to find it through the object's real class.
class ITagged {
public:
    virtual ~ITagged() = default;
};

// Matches a walk by class and one by interface; Plain matches neither and shows that the filter
// works.
class Tagged : public Component, public ITagged {};
class Plain : public Component {};

// The slots hold first, plain, gone, last. Each walk and lookup below must pass over gone, though
// it was destroyed only in this frame.
TEST(ComponentWalk, VisitsTheLiveOnesOfAClassOrInterfaceInSlotOrderAndStopsWhenAsked) {
    TestSupport::TestWorld world;
    auto& object = world.Create("walked");
    auto& first = object.AddComponent<Tagged>();
    auto& plain = object.AddComponent<Plain>();
    auto& gone = object.AddComponent<Tagged>();
    auto& last = object.AddComponent<Tagged>();
    gone.Destroy();  // its slot stays until the end of the frame

    std::vector<Component*> every;
    object.ForEachComponent([&every](Component& c) { every.push_back(&c); });
    EXPECT_EQ(every, (std::vector<Component*>{&first, &plain, &last}));

    std::vector<ITagged*> tagged;
    object.ForEachComponent<ITagged>([&tagged](ITagged& t) { tagged.push_back(&t); });
    EXPECT_EQ(tagged, (std::vector<ITagged*>{&first, &last}));

    std::vector<Tagged*> untilFirst;
    // Returning false ends the walk, so last is never reached. The visits above return nothing and
    // go on to the end.
    object.ForEachComponent<Tagged>([&untilFirst](Tagged& t) {
        untilFirst.push_back(&t);
        return false;
    });
    EXPECT_EQ(untilFirst, std::vector<Tagged*>{&first});
    EXPECT_EQ(object.GetComponent<ITagged>(), static_cast<ITagged*>(&first));
    EXPECT_EQ(object.GetComponents<Tagged>(), (std::vector<Tagged*>{&first, &last}));
}

TEST(ComponentWalk, SeesComponentsAddedByAVisitAndSkipsThoseItDestroys) {
    TestSupport::TestWorld world;
    auto& object = world.Create("walked");
    auto& first = object.AddComponent<Plain>();
    auto& second = object.AddComponent<Plain>();
    Component* added = nullptr;
    std::vector<Component*> seen;
    object.ForEachComponent([&](Component& c) {
        seen.push_back(&c);
        // Only the visit to first changes the object. If each visit added a component, the walk
        // would keep finding new ones and never end.
        if (&c != &first) return;
        second.Destroy();
        added = &object.AddComponent<Tagged>();
    });
    // second was destroyed before its turn and is skipped; the new component comes after it and is
    // still visited.
    EXPECT_EQ(seen, (std::vector<Component*>{&first, added}));
}

}  // namespace

// The popup manager: registration and the start, lookups by class and by template, the shared
// event asset, and drawing order on screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Prefab.h"
#include "ui/Popup.h"
#include "ui/PopupEvent.h"
#include "ui/PopupManager.h"
#include "UiTestWorld.h"

using namespace Platform;
using Packs::Popup::Popup;
using Packs::Popup::PopupEvent;
using Packs::Popup::PopupManager;
using Packs::Popup::PopupTemplate;

namespace PopupManagerTests {

// Checks how a popup manager collects the popups under its object, finds them and reports their
// changes. The fixture fills an inactive object with child popups, and activating it registers
// them, runs Init, closes them and opens the default one. Lookups go by class or by template: a
// registered name wins, otherwise a copy is made that stays unregistered. The event asset forwards
// show and close requests to the manager that started last. Children have to exist before the
// start to be registered, and the asset has to be assigned by then.
class CountingPopup : public Popup {
public:
    void Init() override { ++inits; }
    int inits = 0;
};
class ShopPopup : public CountingPopup {};
class SpecialShopPopup : public ShopPopup {};
class PausePopup : public CountingPopup {};
class LeaderboardPopup : public CountingPopup {};

struct ManagerFixture : ::testing::Test {
    // A popup child of the manager's object; shown or hidden before the manager starts.
    template <class T = CountingPopup>
    T& Child(const std::string& name, bool shown, float animCloseTime = 0) {
        // The parent is still off, so the shown flag set below is only the object's own state
        // until the manager's object goes on.
        SceneObject& object = world.Create(name, &managerObject);
        T& popup = object.AddComponent<T>();
        popup.animCloseTime = animCloseTime;
        object.SetActive(shown);
        return popup;
    }
    PopupManager& Start() {
        // Adding the component to an inactive object delays its creation step, which leaves room
        // to assign the asset before SetActive runs it.
        auto& manager = managerObject.AddComponent<PopupManager>();
        manager.popupEvent = &popupEvent;
        managerObject.SetActive(true);
        return manager;
    }

    // Declared before the world and therefore destroyed after it, so the asset and the log capture
    // outlive the manager and popups that use them.
    PopupEvent popupEvent;
    Prefab shopPrefab{"Shop", [](SceneObject& root) { root.AddComponent<ShopPopup>(); }};
    Prefab plainPrefab{"Plain", [](SceneObject&) {}};
    LogCapture capture;
    TestSupport::TestWorld world;
    // Off while the fixture fills it, so the manager's creation step waits for Start.
    SceneObject& managerObject = [this]() -> SceneObject& {
        SceneObject& object = world.Create("PopupManager");
        object.SetActive(false);
        return object;
    }();
};

TEST_F(ManagerFixture, StartRegistersChildrenInOrderClosesThemAndOpensTheDefault) {
    CountingPopup& hidden = Child("Hidden", false);
    // A child without a popup is skipped by the registration, yet it still counts as a sibling
    // further down.
    world.Create("NotAPopup", &managerObject);
    CountingPopup& shown = Child("Shown", true, 0.2f);
    CountingPopup& fallback = Child("Default", false);
    auto& manager = managerObject.AddComponent<PopupManager>();
    manager.popupEvent = &popupEvent;
    // The default popup is closed like the others first, which gives the second warning, and only
    // then opened.
    manager.defaultPopup = &fallback;
    managerObject.SetActive(true);

    ASSERT_EQ(manager.ListPopup().size(), 3u);
    EXPECT_EQ(manager.ListPopup()[0].Get(), &hidden);
    EXPECT_EQ(manager.ListPopup()[1].Get(), &shown);
    EXPECT_EQ(manager.ListPopup()[2].Get(), &fallback);
    EXPECT_EQ(hidden.inits, 1);
    EXPECT_EQ(shown.inits, 1);
    // The two hidden ones only warn; the shown one plays its close.
    EXPECT_EQ(capture.Count("Cannot Close Because Showing = false!"), 2u);
    EXPECT_TRUE(shown.Showing());
    EXPECT_TRUE(shown.Closing());
    EXPECT_TRUE(fallback.Showing());
    // Four children stand under the manager, so index 3 is the last place, drawn on top.
    EXPECT_EQ(fallback.Owner().SiblingIndex(), 3);
    EXPECT_EQ(popupEvent.PopupManager.Get(), &manager);
    world.StepSeconds(0.2f);
    EXPECT_FALSE(shown.Showing());
}

TEST_F(ManagerFixture, ALookupBeforeTheCreationStepRunsInitOnce) {
    Child<ShopPopup>("Shop", false);
    auto& manager = managerObject.AddComponent<PopupManager>();
    manager.popupEvent = &popupEvent;
    // The lookup has to do the registration itself here, because the creation step has not run.
    ASSERT_FALSE(managerObject.ActiveInHierarchy());
    ShopPopup* shop = manager.GetPopup<ShopPopup>();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(capture.Count("Cannot Close Because Showing = false!"), 1u);
    managerObject.SetActive(true);
    EXPECT_EQ(shop->inits, 1);
    EXPECT_EQ(manager.ListPopup().size(), 1u);
    // The count stays at one: activating the object afterwards neither closes nor initialises the
    // popup a second time.
    EXPECT_EQ(capture.Count("Cannot Close Because Showing = false!"), 1u);
}

TEST_F(ManagerFixture, GetPopupByClassGivesTheFirstChildOfThatClassDerivedOnesIncluded) {
    Child<PausePopup>("Pause", false);
    SpecialShopPopup& special = Child<SpecialShopPopup>("Special", false);
    Child<ShopPopup>("Shop", false);
    PopupManager& manager = Start();
    // Special was added before Shop and derives from ShopPopup, so it is the first match although
    // an exact one follows.
    EXPECT_EQ(manager.GetPopup<ShopPopup>(), &special);
    EXPECT_EQ(manager.GetPopup<SpecialShopPopup>(), &special);
    // Every registered popup is a Popup, so the base class gives the first one, Pause.
    EXPECT_EQ(manager.GetPopup<Popup>(), manager.ListPopup()[0].Get());
}

TEST_F(ManagerFixture, GetPopupByClassWithoutOneLogsTheClassNameRightAfterTheText) {
    Child<PausePopup>("Pause", false);
    PopupManager& manager = Start();
    EXPECT_EQ(manager.GetPopup<LeaderboardPopup>(), nullptr);
    // The class name follows without a space and without its namespace.
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Cannot Find PopupLeaderboardPopup"));
}

TEST_F(ManagerFixture, GetPopupByTemplateMatchesARegisteredNameExactly) {
    PausePopup& pause = Child<PausePopup>("Pause", false);
    PopupManager& manager = Start();
    // This object has no popup and stands outside the manager; its name alone leads to the
    // registered one.
    SceneObject& sameName = world.Create("Pause");
    SceneObject& otherCase = world.Create("pause");  // no Popup: nothing to make either
    EXPECT_EQ(manager.GetPopup(PopupTemplate(sameName)), &pause);
    EXPECT_EQ(manager.GetPopup(PopupTemplate(otherCase)), nullptr);
    EXPECT_EQ(manager.GetPopup(PopupTemplate()), nullptr);
}

TEST_F(ManagerFixture, AnUnknownTemplateObjectIsCopiedUnderTheManagerEveryTimeWithoutRegistering) {
    Child<PausePopup>("Pause", false);
    PopupManager& manager = Start();
    int changes = 0;
    // Subscribed after the start, so closing the children there is not counted.
    manager.OnPopupShowChanged.Subscribe([&] { ++changes; });
    // A template standing in the scene: made by its prefab, renamed, scaled and hidden.
    SceneObject& tmpl = shopPrefab.Instantiate();
    tmpl.SetName("ShopTemplate");
    tmpl.GetTransform().SetLocalScale({0.5f, 0.5f, 0.5f});
    tmpl.SetActive(false);
    // Drops the warning logged when the start closed Pause, so the count below belongs to the copy
    // alone.
    capture.Clear();

    Popup* first = manager.GetPopup(PopupTemplate(tmpl));
    ASSERT_NE(first, nullptr);
    EXPECT_NE(&first->Owner(), &tmpl);
    EXPECT_EQ(first->Owner().Parent(), &managerObject);
    EXPECT_EQ(first->Owner().Name(), "ShopTemplate");
    // The template's scale of 0.5 is not kept, while its name is, without any suffix.
    EXPECT_EQ(first->Owner().GetTransform().LocalScale(), (Vector3{1, 1, 1}));
    EXPECT_EQ(static_cast<ShopPopup*>(first)->inits, 1);
    EXPECT_FALSE(first->Showing());
    // A copy goes through the same Init and close as a registered child; as it is hidden, the
    // close only warns.
    EXPECT_EQ(capture.Count("Cannot Close Because Showing = false!"), 1u);
    EXPECT_EQ(manager.ListPopup().size(), 1u);

    first->Open();
    EXPECT_EQ(changes, 0);  // no hooks on a generated popup
    // The first copy bears the template's name, but names are compared with registered popups
    // only, so a second copy is made.
    Popup* second = manager.GetPopup(PopupTemplate(tmpl));
    EXPECT_NE(second, first);
    EXPECT_EQ(manager.ListPopup().size(), 1u);
}

TEST_F(ManagerFixture, AnObjectTemplateIsMadeUnderTheManagerOnlyWhenItIsAPopup) {
    PopupManager& manager = Start();
    Popup* shop = manager.GetPopup(PopupTemplate(shopPrefab));
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->Owner().Name(), "Shop");
    EXPECT_EQ(shop->Owner().Parent(), &managerObject);
    EXPECT_NE(dynamic_cast<ShopPopup*>(shop), nullptr);
    const size_t children = managerObject.ChildCount();
    EXPECT_EQ(manager.GetPopup(PopupTemplate(plainPrefab)), nullptr);
    // The children are counted after a frame, so an object that was made and then destroyed with a
    // delay does not disturb the result.
    world.Step();
    EXPECT_EQ(managerObject.ChildCount(), children);
}

TEST_F(ManagerFixture, ShowChangedIsRaisedOnEachOpenAndWhenACloseHasFinished) {
    CountingPopup& a = Child("A", false, 0.2f);
    PopupManager& manager = Start();
    int changes = 0;
    manager.OnPopupShowChanged.Subscribe([&] { ++changes; });
    a.Open();
    EXPECT_EQ(changes, 1);
    a.Close();
    // Close has only started its wait of 0.2 s, so the count rises once the popup is really
    // hidden.
    EXPECT_EQ(changes, 1);
    world.StepSeconds(0.2f);
    EXPECT_EQ(changes, 2);
    // The two handlers can also be called directly, and each raises the event once.
    manager.OnPopupOpen(a);
    manager.OnPopupClose(a);
    EXPECT_EQ(changes, 4);
}

TEST_F(ManagerFixture, GetShowingPopupListsTheShownOnesInRegistrationOrder) {
    CountingPopup& a = Child("A", false);
    Child("B", false);
    CountingPopup& c = Child("C", false);
    PopupManager& manager = Start();
    c.Open();
    a.Open();
    // C was opened first and A moved to the last sibling place after it, but neither changes the
    // order of the list.
    EXPECT_EQ(manager.GetShowingPopup(), (std::vector<Popup*>{&a, &c}));
}

TEST_F(ManagerFixture, ShowPopupBeforeAnyManagerDoesNothing) {
    PausePopup& pause = Child<PausePopup>("Pause", false);
    popupEvent.ShowPopup(PopupTemplate(pause.Owner()));
    popupEvent.ClosePopup(PopupTemplate(pause.Owner()));
    EXPECT_FALSE(pause.Showing());
    // Closing a hidden popup would log a warning, so an empty log shows that the request reached
    // no popup.
    EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(ManagerFixture, TheEventAssetOpensAndClosesByTemplate) {
    PausePopup& pause = Child<PausePopup>("Pause", false);
    Start();
    SceneObject& button = world.Create("Pause");  // a button naming the popup's template
    popupEvent.ShowPopup(PopupTemplate(button));
    EXPECT_TRUE(pause.Showing());
    // The popup's close time is 0, so it is hidden before the call returns.
    popupEvent.ClosePopup(PopupTemplate(button));
    EXPECT_FALSE(pause.Showing());
}

TEST_F(ManagerFixture, ADestroyedManagerNoLongerAnswersTheEventAsset) {
    PausePopup& pause = Child<PausePopup>("Pause", false);
    Start();
    // Taken while the manager still exists, so the same template can be used after it is gone.
    const PopupTemplate byName(pause.Owner());
    managerObject.GetComponent<PopupManager>()->Destroy();
    // The frame lets the destruction take effect before the asset is checked.
    world.Step();
    EXPECT_FALSE(popupEvent.OnCallShowPopup.HasSubscribers());
    EXPECT_EQ(popupEvent.PopupManager.Get(), nullptr);
    popupEvent.ShowPopup(byName);
    popupEvent.ClosePopup(byName);
    EXPECT_FALSE(pause.Showing());
}

TEST_F(ManagerFixture, TheManagerThatStartedLastIsTheOneTheAssetNames) {
    PopupManager& first = Start();
    SceneObject& other = world.Create("OtherManager");
    other.SetActive(false);
    auto& second = other.AddComponent<PopupManager>();
    second.popupEvent = &popupEvent;
    // Adding the second manager to an inactive object does not replace the first; only its
    // activation does.
    EXPECT_EQ(popupEvent.PopupManager.Get(), &first);
    other.SetActive(true);
    EXPECT_EQ(popupEvent.PopupManager.Get(), &second);
    EXPECT_NE(popupEvent.PopupManager.Get(), &first);
}

// The popup opened last is drawn on top: the pointer hits it where popups overlap.
struct ManagerOnScreen : ::testing::Test {
    Popup& Make(const std::string& name) {
        // All panels share one centre, so a raycast there meets every shown popup and returns the
        // one drawn last.
        SceneObject& object = ui.Panel(name, {0, 0}, {800, 800}, &managerObject);
        Popup& popup = object.AddComponent<Popup>();
        object.SetActive(false);
        return popup;
    }
    UiTests::UiTestWorld ui;
    SceneObject& managerObject = ui.Panel("Manager", {0, 0}, {1080, 1920});
};

TEST_F(ManagerOnScreen, OpeningABAgainPutsAOnTop) {
    LogCapture quiet;
    Popup& a = Make("A");
    Popup& b = Make("B");
    // The object is already active, so the manager starts right here and the popups must have been
    // made before.
    managerObject.AddComponent<PopupManager>();
    const Vector2 middle = ui.CenterOf(managerObject);
    a.Open();
    b.Open();
    EXPECT_EQ(EventSystem::Current()->Raycast(middle), &b.Owner());
    // A is still open; opening it again only has to move it behind B in sibling order, which puts
    // it on top.
    a.Open();
    ui.Step();
    EXPECT_EQ(EventSystem::Current()->Raycast(middle), &a.Owner());
    b.Close();
    EXPECT_EQ(EventSystem::Current()->Raycast(middle), &a.Owner());
    a.Close();
    // With both popups hidden the ray reaches the manager's own panel.
    EXPECT_EQ(EventSystem::Current()->Raycast(middle), &managerObject);
}

}  // namespace PopupManagerTests

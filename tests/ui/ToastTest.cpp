// Toasts: one pooled view per message, hidden after showTime of game time, placed like the template.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Prefab.h"
#include "platform/core/Time.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Text.h"
#include "ui/Popup.h"
#include "ui/ToastController.h"
#include "ui/ToastEvent.h"
#include "ui/ToastMessageView.h"
#include "ui/ToastView.h"
#include "UiTestWorld.h"

using namespace Platform;
using namespace Packs::ToastView;

namespace ToastTests {

// Goes into the prefab as showTime. The frame count below is the same span at 60 frames a second,
// so the two have to change together.
constexpr float kShowTime = 1.5f;
constexpr int kShowFrames = 90;  // 1.5 s at 60 frames a second

// A text asset with one text per language and a language chosen elsewhere, counting look-ups.
class LanguageTexts {
public:
    // Only a reference to the selected string is kept. The caller's string must outlive this
    // object, and a later change to it decides what the next GetText returns.
    LanguageTexts(std::map<std::string, std::string> texts, const std::string& selected)
        : _texts(std::move(texts)), _selected(selected) {}
    std::string GetText() const {
        ++lookups;
        // A language without an entry makes at() throw std::out_of_range instead of giving an
        // empty text.
        return _texts.at(_selected);
    }
    // Mutable because GetText is const and the tests hold their texts as const objects.
    mutable int lookups = 0;

private:
    std::map<std::string, std::string> _texts;
    const std::string& _selected;
};
// Compile-time checks that a type with a GetText like this one counts as localised text, while a
// plain string does not and is taken as the message itself.
static_assert(LocalizedText<LanguageTexts>);
static_assert(!LocalizedText<std::string>);

// The scene is wired as event, controller, view, template: a test raises toastEvent, the enabled
// controller passes the request to the view, and the view shows a pooled copy of the template.
// Tests then step frames and look at the copies through Shown.
struct ToastFixture : ::testing::Test {
    ToastFixture() {
        SceneObject& tmplObject = messagePrefab.Instantiate(ui.canvas);
        tmplObject.GetComponent<RectTransform>()->SetAnchoredPosition({0, -600});
        tmplObject.SetActive(false);  // the template stays hidden where it is placed
        tmpl = tmplObject.GetComponent<ToastMessageView>();
        SceneObject& host = ui.world.Create("Toasts", ui.canvas);
        view = &host.AddComponent<ToastView>();
        view->toastMessageView = tmpl;
        controller = &host.AddComponent<ToastController>();
        controller->toastEvent = &toastEvent;
        controller->toastView = view;
        // The host was active while its components were added, before they had their event and
        // view. Turning it off and on gives the controller an enable with toastEvent set, which is
        // when it subscribes.
        host.SetActive(false);
        host.SetActive(true);  // enabled after its fields are set
    }
    // The views on screen now, in the order they were made.
    std::vector<ToastMessageView*> Shown() const {
        std::vector<ToastMessageView*> shown;
        for (ToastMessageView* v : tmpl->Owner().Parent()->GetComponentsInChildren<ToastMessageView>()) {
            // Views that went back to the pool are still children of the canvas, so the active
            // flag tells which are up. The template is excluded by pointer as well, whatever its
            // state.
            if (v != tmpl && v->Owner().ActiveSelf()) shown.push_back(v);
        }
        return shown;
    }
    static std::string TextOf(const ToastMessageView* v) { return v->textView->Content(); }

    // The controller holds a plain pointer to this event and drops its subscription when disabled,
    // so the event has to outlive the scene.
    ToastEvent toastEvent;
    Prefab messagePrefab{"ToastMessage", [](SceneObject& root) {
                             auto& rect = root.AddComponent<RectTransform>();
                             rect.SetSizeDelta({700, 110});
                             auto& text = root.AddComponent<Text>();
                             auto& message = root.AddComponent<ToastMessageView>();
                             // Text and message view sit on the same object; TextOf reads through
                             // this pointer without a null check.
                             message.textView = &text;
                             message.showTime = kShowTime;
                         }};
    UiTests::UiTestWorld ui;  // after the assets its scene refers to
    ToastMessageView* tmpl = nullptr;
    ToastView* view = nullptr;
    ToastController* controller = nullptr;
};

TEST_F(ToastFixture, AToastShowsTheMessageAtTheTemplatesPlaceAndHidesAfterItsTime) {
    ui.Step();
    toastEvent.InvokeEventShowToast("Not Enough Diamonds");
    auto shown = Shown();
    ASSERT_EQ(shown.size(), 1u);
    ToastMessageView* toast = shown[0];
    EXPECT_EQ(TextOf(toast), "Not Enough Diamonds");
    EXPECT_EQ(toast->Owner().Parent(), tmpl->Owner().Parent());
    EXPECT_EQ(toast->Owner().GetTransform().LocalScale(), (Vector3{1, 1, 1}));
    EXPECT_EQ(toast->GetPoolerStatus(), Packs::PoolerPack::ObjPoolerStatus::Active);
    ui.Step();
    EXPECT_EQ(toast->Owner().GetComponent<RectTransform>()->AnchoredPosition(), (Vector2{0, -600}));
    EXPECT_EQ(toast->Owner().GetTransform().LocalPosition().y, -600);
    // One frame has passed already, so this makes 89 of 90 and the toast must still be up. The
    // next frame completes the 1.5 s and hides it.
    ui.Step(kShowFrames - 2);
    EXPECT_TRUE(toast->Owner().ActiveSelf());
    ui.Step();
    EXPECT_FALSE(toast->Owner().ActiveSelf());
    EXPECT_EQ(toast->GetPoolerStatus(), Packs::PoolerPack::ObjPoolerStatus::Inactive);
    EXPECT_FALSE(tmpl->Owner().ActiveSelf());
}

TEST_F(ToastFixture, TwoToastsWithinTheShowTimeAreBothShownEachHidingOnItsOwnSchedule) {
    toastEvent.InvokeEventShowToast("first");
    ui.Step(30);
    toastEvent.InvokeEventShowToast("second");
    auto shown = Shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NE(shown[0], shown[1]);
    // One frame for the layout before the places are compared. Both toasts share the template's
    // place; the second is not stacked beside the first.
    ui.Step();
    const Vector3 place = shown[0]->Owner().GetTransform().LocalPosition();
    EXPECT_EQ(shown[1]->Owner().GetTransform().LocalPosition(), place);
    // Frames so far: 30 + 1 + 59 = 90, the full time of the first toast, while the second has had
    // 60.
    ui.Step(kShowFrames - 30 - 1);  // the first has been up for its time
    EXPECT_EQ(Shown(), (std::vector<ToastMessageView*>{shown[1]}));
    // Brings the second toast to 89 frames, still up; the step after this block is its 90th.
    ui.Step(29);
    EXPECT_EQ(Shown().size(), 1u);
    ui.Step();
    EXPECT_TRUE(Shown().empty());
}

TEST_F(ToastFixture, AToastAskedForAtTimeScaleZeroStaysUntilGameTimeRunsAgain) {
    Time::SetTimeScale(0);
    toastEvent.InvokeEventShowToast("Paused");
    // 360 frames would be four full show times if real time counted. Afterwards the toast still
    // needs all of its 90 frames.
    ui.Step(kShowFrames * 4);
    ASSERT_EQ(Shown().size(), 1u);
    Time::SetTimeScale(1);
    ui.Step(kShowFrames - 1);
    EXPECT_EQ(Shown().size(), 1u);
    ui.Step();
    EXPECT_TRUE(Shown().empty());
}

TEST_F(ToastFixture, TheClockStopsWhileAToastIsUpAndGoesOnWhereItWas) {
    toastEvent.InvokeEventShowToast("Half");
    ui.Step(kShowFrames / 2);
    Time::SetTimeScale(0);
    ui.Step(kShowFrames * 2);
    EXPECT_EQ(Shown().size(), 1u);
    Time::SetTimeScale(1);
    // 45 frames before the pause and 44 after it make 89. The 180 frames at time scale zero add
    // nothing, and the 90th counted frame hides the toast.
    ui.Step(kShowFrames / 2 - 1);
    EXPECT_EQ(Shown().size(), 1u);
    ui.Step();
    EXPECT_TRUE(Shown().empty());
}

TEST_F(ToastFixture, AHiddenViewIsReusedForTheNextToast) {
    toastEvent.InvokeEventShowToast("one");
    ToastMessageView* first = Shown().at(0);
    ui.Step(kShowFrames);
    toastEvent.InvokeEventShowToast("two");
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0], first);
    EXPECT_EQ(TextOf(first), "two");
    // Two toasts one after the other leave a single view in the template's pool, so none was
    // created for the second.
    EXPECT_EQ(view->GetPooler()->GetPooler(tmpl).Views().size(), 1u);
}

TEST_F(ToastFixture, TheTemplatesPlaceWhenTheToastIsAskedForIsTheOneUsed) {
    // Moved after the view was set up, so a place remembered from that time would give -600 and
    // fail the test.
    tmpl->Owner().GetComponent<RectTransform>()->SetAnchoredPosition({0, 500});
    toastEvent.InvokeEventShowToast("moved");
    ui.Step();
    EXPECT_EQ(Shown().at(0)->Owner().GetComponent<RectTransform>()->AnchoredPosition(), (Vector2{0, 500}));
}

// A message longer than the window wraps: the view stays inside the window, as tall as its lines.
TEST_F(ToastFixture, ALongMessageWrapsInsideTheWindow) {
    std::string message;
    // 30 times 9 characters gives 270, with spaces at which the lines can break.
    for (int i = 0; i < 30; ++i) message += "diamonds ";
    toastEvent.InvokeEventShowToast(message);
    ui.Step();
    ToastMessageView* shown = Shown().at(0);
    const Rect area = shown->Owner().GetComponent<RectTransform>()->CanvasRect();
    const Vector2 canvas = RectTransform::CanvasSize();
    EXPECT_GE(area.x, shown->sideMargin - 1);
    EXPECT_LE(area.x + area.width, canvas.x - shown->sideMargin + 1);
    // Lays the text out again in the width left between the two side paddings. The height limit of
    // 1e6 is far too large to cut any lines, so blockHeight is the full height the text needs.
    const Text::Layout& lines = shown->textView->LayOut(1, area.width - 2 * shown->padding.x, 1e6f);
    EXPECT_GT(lines.lines.size(), 2u);
    EXPECT_GE(area.height, lines.blockHeight + 2 * shown->padding.y - 1) << "as tall as its lines";
    // A short one is as wide as its text and its padding.
    toastEvent.InvokeEventShowToast("OK");
    ui.Step();
    // The long toast is still within its show time, so the short one is the second in the list.
    // With a single line its height falls back to minHeight.
    const Rect small = Shown().at(1)->Owner().GetComponent<RectTransform>()->CanvasRect();
    EXPECT_LT(small.width, 400);
    EXPECT_EQ(small.height, shown->minHeight);
}

// A toast moves off a button that can be pressed at its place, to the nearest free height; a
// button under something else (a popup's backdrop) does not count.
TEST_F(ToastFixture, AToastKeepsOffTheButtonsThatCanBePressedAtItsPlace) {
    // Centred on -620 and 150 high, the button spans -695 to -545, so the template's place at -600
    // lies inside it.
    SceneObject& button = ui.Panel("Button", {0, -620}, {900, 150});
    button.AddComponent<Button>();
    // Under the toasts, as in every scene.
    button.SetAsFirstSibling();
    // Lets the layout place the button before the toast is asked for.
    ui.Step();
    toastEvent.InvokeEventShowToast("moved away");
    ui.Step();
    const Rect buttonArea = button.GetComponent<RectTransform>()->CanvasRect();
    const Rect toast = Shown().at(0)->Owner().GetComponent<RectTransform>()->CanvasRect();
    // The usual overlap test: two rectangles overlap when they do so on both axes, so one axis
    // apart is enough to pass.
    EXPECT_FALSE(toast.x < buttonArea.x + buttonArea.width && buttonArea.x < toast.x + toast.width && toast.y < buttonArea.y + buttonArea.height &&
                 buttonArea.y < toast.y + toast.height)
        << "the toast covers the button";
    // The template's place is -600, so adding 600 leaves the distance moved, up or down.
    const float moved = std::abs(Shown().at(0)->Owner().GetComponent<RectTransform>()->AnchoredPosition().y + 600);
    // Half the button (75) plus the 20 between the two centres is 95, the way to the button's
    // lower edge; its upper edge is 55 away. Half the toast and the clearance come on top, with 4
    // units to spare.
    EXPECT_LE(moved, 150 / 2 + 20 + toast.height / 2 + view->buttonClearance + 4) << "to the nearest free height";

    SceneObject& backdrop = ui.Panel("Backdrop", {0, 0}, {4000, 4000});
    auto& popup = backdrop.AddComponent<Packs::Popup::Popup>();
    // A wait of one second keeps the popup shown and closing while the last toast is asked for; at
    // zero it would be hidden before Close returned.
    popup.animCloseTime = 1;
    popup.Open();
    ui.Step();
    toastEvent.InvokeEventShowToast("over the backdrop");
    ui.Step();
    // The button is still there but lies under the backdrop, so the toast stays at the template's
    // place.
    EXPECT_EQ(Shown().at(1)->Owner().GetComponent<RectTransform>()->AnchoredPosition(), (Vector2{0, -600}));
    // A toast raised as the popup closes (its confirm button) keeps off what is pressable once it is gone.
    popup.Close();
    // Guards the case under test: the backdrop must still be on screen, yet no longer count as
    // covering the button.
    ASSERT_TRUE(popup.Closing());
    toastEvent.InvokeEventShowToast("after the popup");
    ui.Step();
    EXPECT_NE(Shown().at(2)->Owner().GetComponent<RectTransform>()->AnchoredPosition(), (Vector2{0, -600}));
}

TEST_F(ToastFixture, ALocalisedToastShowsTheLanguageSelectedAtTheRequest) {
    std::string language = "English";
    const LanguageTexts texts({{"English", "Not Enough Diamonds"}, {"Vietnamese", "Không đủ kim cương"}}, language);
    toastEvent.InvokeEventShowToast(texts);
    // The texts object refers to this string, so the change reaches the next look-up. The first
    // toast keeps its English text because that was fetched at its own request.
    language = "Vietnamese";
    toastEvent.InvokeEventShowToast(texts);
    auto shown = Shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(TextOf(shown[0]), "Not Enough Diamonds");
    EXPECT_EQ(TextOf(shown[1]), "Không đủ kim cương");
}

TEST_F(ToastFixture, WithoutAnEnabledControllerMessagesAreDroppedAndTextsNotLookedUp) {
    controller->SetEnabled(false);
    std::string language = "English";
    const LanguageTexts texts({{"English", "Hello"}}, language);
    toastEvent.InvokeEventShowToast(texts);
    toastEvent.InvokeEventShowToast("plain");
    // With no subscriber the event does not fetch the text, so a request that nobody shows costs
    // no look-up.
    EXPECT_EQ(texts.lookups, 0);
    EXPECT_TRUE(Shown().empty());
    EXPECT_FALSE(toastEvent.EventShowToast.HasSubscribers());
    controller->SetEnabled(true);
    toastEvent.InvokeEventShowToast(texts);
    EXPECT_EQ(texts.lookups, 1);
    // One toast, not three: the two messages sent while the controller was off were not kept for
    // later.
    EXPECT_EQ(Shown().size(), 1u);
}

TEST_F(ToastFixture, AViewWithoutATemplateReportsTheDroppedToast) {
    LogCapture capture;
    // Clears the view's pointer alone. The fixture's tmpl still points to the template, so Shown
    // keeps working.
    view->toastMessageView = nullptr;
    toastEvent.InvokeEventShowToast("lost");
    EXPECT_TRUE(Shown().empty());
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Toast dropped: the toast view has no message template"));
}

}  // namespace ToastTests

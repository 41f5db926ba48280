// The game's press test against the UI: a press the UI took stays the UI's for its frame.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Component.h"
#include "platform/widgets/Button.h"
#include "UiTestWorld.h"

using namespace Platform;

namespace EventSystemTests {

// Writes what the game's press test answers in each Update.
class PressTestProbe : public Component {
public:
    void Update() override { answers.push_back(EventSystem::PointerOverUi()); }
    std::vector<bool> answers;
};

TEST(EventSystem, AQuickTapOnAButtonThatGoesAwayStaysOverTheUiForItsFrame) {
    UiTests::UiTestWorld ui;
    SceneObject& close = ui.Panel("Close", {0, 0}, {300, 120});
    close.AddComponent<Button>().OnClick.Subscribe([&close] { close.SetActive(false); });
    auto& probe = ui.world.Create("Probe").AddComponent<PressTestProbe>();
    const Vector2 at = ui.CenterOf(close);
    ui.Step();
    probe.answers.clear();
    const uint64_t frame = UiTests::UiTestWorld::NextFrame();
    // Down and up within one frame, as a fast tap arrives.
    ui.script.PointerDown(frame, at).PointerUp(frame, at);
    ui.Step(2);
    EXPECT_FALSE(close.ActiveSelf());
    EXPECT_EQ(probe.answers, (std::vector<bool>{true, false}));
}

TEST(EventSystem, APressOnTheFieldIsNotOverTheUi) {
    UiTests::UiTestWorld ui;
    ui.Panel("Corner", {200, 400}, {100, 100});
    auto& probe = ui.world.Create("Probe").AddComponent<PressTestProbe>();
    ui.Step();
    probe.answers.clear();
    const uint64_t frame = UiTests::UiTestWorld::NextFrame();
    ui.script.PointerDown(frame, {270, 700}).PointerUp(frame, {270, 700});
    ui.Step();
    EXPECT_EQ(probe.answers, std::vector<bool>{false});
}

}  // namespace EventSystemTests

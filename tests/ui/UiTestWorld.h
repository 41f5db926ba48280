// A test world with the UI's input and layout phases, a 540 x 960 screen, an overlay canvas and
// an event system, driven by scripted pointer input.
#pragma once

#include <optional>
#include <string>

#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/device/Screen.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/EventSystem.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/UiLayoutSystem.h"
#include "platform/widgets/UiTree.h"
#include "support/TestWorld.h"

namespace UiTests {

class UiTestWorld {
public:
    UiTestWorld() {
        Platform::Screen::SetSize(540, 960);
        Platform::Input::Reset();
        input.AddSource(script);
        world.Engine().AddSystem(input);
        world.Engine().AddSystem(layout);
        canvas = &world.Create("Canvas");
        canvas->AddComponent<Platform::Canvas>();
        world.Create("EventSystem").AddComponent<Platform::EventSystem>();
    }
    ~UiTestWorld() { Platform::Input::Reset(); }

    // A rectangle under parent (the canvas by default) with a plain image that catches the pointer.
    Platform::SceneObject& Panel(const std::string& name, Platform::Vector2 position, Platform::Vector2 size,
                                 Platform::SceneObject* parent = nullptr) {
        Platform::SceneObject& object = world.Create(name, parent ? parent : canvas);
        auto& rect = object.AddComponent<Platform::RectTransform>();
        rect.SetAnchoredPosition(position);
        rect.SetSizeDelta(size);
        object.AddComponent<Platform::Image>();
        return object;
    }
    // The screen point at the middle of an object, after the layout caught up.
    Platform::Vector2 CenterOf(const Platform::SceneObject& object) {
        Platform::UiLayoutSystem::ArrangeCanvas(*canvas->GetComponent<Platform::Canvas>());
        const std::optional<Platform::Vector2> at = Platform::UiTree::ScreenCenter(object);
        return at ? *at : Platform::Vector2{-1, -1};
    }
    // The next frame's number, for scripting.
    static uint64_t NextFrame() { return Platform::Time::FrameCount() + 1; }
    void Step(int frames = 1) { world.Step(frames); }

    Platform::ScriptedInput script;
    Platform::InputSystem input;
    Platform::UiLayoutSystem layout;
    TestSupport::TestWorld world;  // last, so its scene goes before the systems it calls
    Platform::SceneObject* canvas = nullptr;
};

}  // namespace UiTests

// Delivery of scripted events when their frame comes.
#include "platform/input/ScriptedInput.h"

#include <algorithm>

#include "platform/core/Time.h"

namespace Platform {

// Events scripted for the same frame keep the order of these calls, because a multimap inserts
// equal keys after those already there.
ScriptedInput& ScriptedInput::At(uint64_t frame, std::function<void()> step) {
    _steps.emplace(frame, std::move(step));
    return *this;
}

ScriptedInput& ScriptedInput::PointerDown(uint64_t frame, Vector2 position) {
    return At(frame, [position] { Input::QueuePointer(PointerEventKind::Down, position); });
}

ScriptedInput& ScriptedInput::PointerMove(uint64_t frame, Vector2 position) {
    return At(frame, [position] { Input::QueuePointer(PointerEventKind::Move, position); });
}

ScriptedInput& ScriptedInput::PointerUp(uint64_t frame, Vector2 position) {
    return At(frame, [position] { Input::QueuePointer(PointerEventKind::Up, position); });
}

ScriptedInput& ScriptedInput::Click(uint64_t frame, Vector2 position) {
    PointerDown(frame, position);
    return PointerUp(frame + 1, position);
}

// With frame 10 and steps 4 the pointer goes down on 10, moves on 11 to 14 at 1/4, 2/4, 3/4 and
// all of the way, and comes up on 15, the value stored in releaseFrame. A steps of zero or less
// counts as 1, which also keeps the division below valid.
ScriptedInput& ScriptedInput::Drag(uint64_t frame, Vector2 from, Vector2 to, int steps, uint64_t* releaseFrame) {
    steps = std::max(1, steps);
    PointerDown(frame, from);
    for (int i = 1; i <= steps; ++i) {
        PointerMove(frame + i, Vector2::Lerp(from, to, static_cast<float>(i) / steps));
    }
    const uint64_t release = frame + steps + 1;
    if (releaseFrame) *releaseFrame = release;
    return PointerUp(release, to);
}

ScriptedInput& ScriptedInput::Press(uint64_t frame, Key key) {
    KeyChange(frame, key, true);
    return KeyChange(frame + 1, key, false);
}

ScriptedInput& ScriptedInput::KeyChange(uint64_t frame, Key key, bool down) {
    return At(frame, [key, down] { Input::QueueKey(key, down); });
}

ScriptedInput& ScriptedInput::Wheel(uint64_t frame, Vector2 notches) {
    return At(frame, [notches] { Input::QueueWheel(notches); });
}

// Runs every step due by now, earlier frames first, so a skipped frame delays events but loses
// none.
void ScriptedInput::Poll() {
    const uint64_t now = Time::FrameCount();
    while (!_steps.empty() && _steps.begin()->first <= now) {
        // The step leaves the map before it runs, so it may script further events or call Clear
        // without disturbing the entry being executed.
        auto step = std::move(_steps.begin()->second);
        _steps.erase(_steps.begin());
        step();
    }
}

}  // namespace Platform

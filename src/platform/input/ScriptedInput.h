// Input written in advance for tests and demos: pointer and key events at given frames.
#pragma once

#include <cstdint>
#include <functional>
#include <map>

#include "platform/core/Math.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"

namespace Platform {

class ScriptedInput : public IInputSource {
public:
    // Frames are values of Time::FrameCount (the first frame after Time::Reset is 1). An event
    // whose frame has already passed is delivered at the next poll. Positions in screen pixels.
    ScriptedInput& PointerDown(uint64_t frame, Vector2 position);
    ScriptedInput& PointerMove(uint64_t frame, Vector2 position);
    ScriptedInput& PointerUp(uint64_t frame, Vector2 position);
    // Down at frame, up on the next frame at the same place.
    ScriptedInput& Click(uint64_t frame, Vector2 position);
    // Down at frame on from, then one move per frame reaching to after steps frames, then up on
    // the frame after; returns the frame of the release through releaseFrame when given.
    ScriptedInput& Drag(uint64_t frame, Vector2 from, Vector2 to, int steps, uint64_t* releaseFrame = nullptr);
    // Key down at frame, up on the next frame.
    ScriptedInput& Press(uint64_t frame, Key key);
    ScriptedInput& KeyChange(uint64_t frame, Key key, bool down);
    ScriptedInput& Wheel(uint64_t frame, Vector2 notches);

    bool Finished() const { return _steps.empty(); }
    // The frame of the last scripted event (0 when none is left).
    uint64_t LastFrame() const { return _steps.empty() ? 0 : _steps.rbegin()->first; }
    void Clear() { _steps.clear(); }

    void Poll() override;

private:
    ScriptedInput& At(uint64_t frame, std::function<void()> step);

    std::multimap<uint64_t, std::function<void()>> _steps;  // by frame, in the order scripted
};

}  // namespace Platform

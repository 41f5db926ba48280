// This frame's input: one primary pointer (the mouse or the first touch), keys and the wheel.
//
// Sources (the window, a test script) queue events at any time; InputSystem applies them at the
// start of each frame, so that "down this frame" means the same thing everywhere in a frame.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace Platform {

enum class Key {
    Unknown,
    Escape,
    Space,
    Enter,
    Backspace,
    Tab,
    Left,
    Right,
    Up,
    Down,
    F,      // fast-forward
    Shift,  // either shift key: Shift+Tab goes back
    F11,  // keep last: the key table is sized by it
};

enum class PointerEventKind { Down, Move, Up };

// One pointer change, in the order it happened; positions in screen pixels (origin top left).
struct PointerEvent {
    PointerEventKind kind;
    Vector2 position;
    bool operator==(const PointerEvent&) const = default;
};

class Input {
public:
    // Pointer. Down and up may both be true in one frame (a quick tap).
    static bool PointerDown();
    static bool PointerUp();
    static bool PointerHeld();
    // Screen pixels, origin at the top left, y down.
    static Vector2 PointerPosition();
    // Canvas units of the UI reference resolution, origin at the bottom left, y up.
    static Vector2 PointerCanvasPosition();
    static Vector2 PointerDelta();
    // True when the last pointer change came from a touch screen.
    static bool PointerIsTouch();
    // The pointer changes of this frame in order.
    static const std::vector<PointerEvent>& PointerEvents();

    // Keys: pressed or released during this frame, or down now.
    static bool KeyDown(Key key);
    static bool KeyUp(Key key);
    static bool KeyHeld(Key key);
    // A layer over everything (a full-screen ad) may hold the keys: while it does, KeyDown, KeyUp
    // and KeyHeld answer false to the rest of the game, and only the holder reads them, through
    // KeyDownFor. A newer holder takes over; releasing by anyone else changes nothing.
    static void HoldKeys(const void* holder);
    static void ReleaseKeys(const void* holder);
    static bool KeyDownFor(const void* holder, Key key);

    // Wheel notches of this frame; y > 0 is away from the user.
    static Vector2 Wheel();
    // Text typed this frame (UTF-8).
    static const std::string& TypedText();

    // Sources. Positions in screen pixels.
    static void QueuePointer(PointerEventKind kind, Vector2 position, bool touch = false);
    static void QueueKey(Key key, bool down);
    static void QueueWheel(Vector2 notches);
    static void QueueText(const std::string& text);

    // Applies what was queued since the last frame; called by InputSystem.
    static void BeginFrame();
    // Forgets every state and queued event (tests, scene tool runs).
    static void Reset();
};

}  // namespace Platform

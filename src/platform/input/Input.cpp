// Input state of the frame, filled from the queue at the start of each frame.
#include "platform/input/Input.h"

#include <array>

#include "platform/device/Screen.h"
#include "platform/widgets/RectTransform.h"

namespace Platform {

namespace {
// Collects input events in a queue and turns them into one steady picture per frame. The Queue
// methods only append; BeginFrame clears what belongs to the last frame, then applies the queue in
// order, and the getters read the result. Everything lives in one static InputState without a
// lock, so sources and readers must not run at the same time.
constexpr size_t kKeyCount = static_cast<size_t>(Key::F11) + 1;

// One type for all kinds of event, so that a single queue keeps their order. Only the fields that
// belong to kind carry meaning.
struct QueuedEvent {
    enum class Kind { Pointer, Key, Wheel, Text };
    explicit QueuedEvent(Kind k) : kind(k) {}
    Kind kind;
    PointerEvent pointer{PointerEventKind::Move, {}};
    bool touch = false;
    Key key = Key::Unknown;
    bool down = false;
    Vector2 wheel;
    std::string text;
};

struct InputState {
    std::vector<QueuedEvent> queue;
    std::vector<PointerEvent> pointerEvents;
    bool pointerDown = false;
    bool pointerUp = false;
    bool pointerHeld = false;
    bool pointerTouch = false;
    Vector2 position;
    // The position before this frame's events, from which PointerDelta is measured.
    Vector2 lastFramePosition;
    std::array<bool, kKeyCount> held{};
    std::array<bool, kKeyCount> downNow{};
    std::array<bool, kKeyCount> upNow{};
    Vector2 wheel;
    std::string text;
    // Only compared, never dereferenced, so any unique address will do.
    const void* keyHolder = nullptr;  // see HoldKeys
};

InputState& State() {
    static InputState state;
    return state;
}

size_t Index(Key key) { return static_cast<size_t>(key); }

void ApplyPointer(InputState& s, const QueuedEvent& e) {
    // Position and touch are taken over even from a press or release that is ignored below.
    s.position = e.pointer.position;
    s.pointerTouch = e.touch;
    switch (e.pointer.kind) {
        case PointerEventKind::Down:
            // Returning here also keeps the event out of pointerEvents, so readers see presses and
            // releases alternate.
            if (s.pointerHeld) return;  // a second button or finger is not a new press
            s.pointerHeld = true;
            s.pointerDown = true;
            break;
        case PointerEventKind::Up:
            // With two fingers down, the first release ends the press and the second is ignored
            // here.
            if (!s.pointerHeld) return;
            s.pointerHeld = false;
            s.pointerUp = true;
            break;
        case PointerEventKind::Move:
            break;
    }
    s.pointerEvents.push_back(e.pointer);
}
}  // namespace

bool Input::PointerDown() { return State().pointerDown; }
bool Input::PointerUp() { return State().pointerUp; }
bool Input::PointerHeld() { return State().pointerHeld; }
Vector2 Input::PointerPosition() { return State().position; }
// The net movement of the frame: going from x 100 to 130 and back to 120 gives 20.
Vector2 Input::PointerDelta() { return State().position - State().lastFramePosition; }
bool Input::PointerIsTouch() { return State().pointerTouch; }
const std::vector<PointerEvent>& Input::PointerEvents() { return State().pointerEvents; }

Vector2 Input::PointerCanvasPosition() {
    const Vector2 screen = State().position;
    const Vector2 canvas = RectTransform::CanvasSize();
    const float w = static_cast<float>(Screen::Width());
    const float h = static_cast<float>(Screen::Height());
    // A screen without an area would divide by zero, so the origin is returned.
    if (w <= 0 || h <= 0) return {};
    // Scales to canvas units and turns y upwards. On a 1920 by 1080 screen with a 960 by 540
    // canvas, (480, 270) becomes (240, 405).
    return {screen.x * canvas.x / w, (h - screen.y) * canvas.y / h};
}

bool Input::KeyDown(Key key) { return !State().keyHolder && State().downNow[Index(key)]; }
bool Input::KeyUp(Key key) { return !State().keyHolder && State().upNow[Index(key)]; }
bool Input::KeyHeld(Key key) { return !State().keyHolder && State().held[Index(key)]; }

void Input::HoldKeys(const void* holder) { State().keyHolder = holder; }

void Input::ReleaseKeys(const void* holder) {
    // A layer that has been replaced as holder can still call this without taking the keys from
    // the newer one.
    if (State().keyHolder == holder) State().keyHolder = nullptr;
}

bool Input::KeyDownFor(const void* holder, Key key) {
    // The test for null matters: a null holder would otherwise equal the empty keyHolder and read
    // keys that nobody holds.
    return holder && State().keyHolder == holder && State().downNow[Index(key)];
}
Vector2 Input::Wheel() { return State().wheel; }
const std::string& Input::TypedText() { return State().text; }

void Input::QueuePointer(PointerEventKind kind, Vector2 position, bool touch) {
    QueuedEvent e(QueuedEvent::Kind::Pointer);
    e.pointer = {kind, position};
    e.touch = touch;
    State().queue.push_back(std::move(e));
}

void Input::QueueKey(Key key, bool down) {
    if (key == Key::Unknown) return;
    QueuedEvent e(QueuedEvent::Kind::Key);
    e.key = key;
    e.down = down;
    State().queue.push_back(std::move(e));
}

void Input::QueueWheel(Vector2 notches) {
    QueuedEvent e(QueuedEvent::Kind::Wheel);
    e.wheel = notches;
    State().queue.push_back(std::move(e));
}

void Input::QueueText(const std::string& text) {
    QueuedEvent e(QueuedEvent::Kind::Text);
    e.text = text;
    State().queue.push_back(std::move(e));
}

void Input::BeginFrame() {
    InputState& s = State();
    s.pointerDown = false;
    s.pointerUp = false;
    s.pointerEvents.clear();
    // Must come before the queue is applied, or the delta would always be zero.
    s.lastFramePosition = s.position;
    s.downNow.fill(false);
    s.upNow.fill(false);
    s.wheel = {};
    s.text.clear();
    // The queue is emptied before its events are applied, so none is applied again in the next
    // frame.
    std::vector<QueuedEvent> queue = std::move(s.queue);
    s.queue.clear();
    for (const QueuedEvent& e : queue) {
        switch (e.kind) {
            case QueuedEvent::Kind::Pointer:
                ApplyPointer(s, e);
                break;
            case QueuedEvent::Kind::Key:
                // Repeated downs of a held key are not new presses. Both tests need the old held
                // value, so it is updated last; a tap within one frame sets downNow and upNow and
                // leaves held false.
                if (e.down && !s.held[Index(e.key)]) s.downNow[Index(e.key)] = true;
                if (!e.down && s.held[Index(e.key)]) s.upNow[Index(e.key)] = true;
                s.held[Index(e.key)] = e.down;
                break;
            case QueuedEvent::Kind::Wheel:
                s.wheel += e.wheel;
                break;
            case QueuedEvent::Kind::Text:
                s.text += e.text;
                break;
        }
    }
}

// Also drops the key holder, so the keys are open to everyone again.
void Input::Reset() { State() = InputState{}; }

}  // namespace Platform

// Screen size state, fed by the window (or the headless surface).
#include "platform/device/Screen.h"

#include <optional>

namespace Platform {

namespace {
// Holds the screen's facts in one process-wide state that setters write and getters read. Size and
// safe-area changes are stored before onSizeChanged is raised, so handlers see the new values; the
// other setters raise nothing.
struct ScreenState {
    int width = 540;
    int height = 960;
    std::optional<PixelRect> safeArea;
    Event<> onSizeChanged;
    bool fullScreen = false;
    float pixelRatio = 1;
    bool neverSleep = false;
};

// Built on the first call, so other files' static initialisers can use it too.
ScreenState& State() {
    static ScreenState state;
    return state;
}
}  // namespace

int Screen::Width() { return State().width; }
int Screen::Height() { return State().height; }

PixelRect Screen::SafeArea() {
    const ScreenState& s = State();
    // Until an area is set the answer follows the size: 0, 0, 540, 960 at the start.
    return s.safeArea.value_or(PixelRect{0, 0, static_cast<float>(s.width), static_cast<float>(s.height)});
}

void Screen::SetSize(int width, int height) {
    ScreenState& s = State();
    // An unchanged size raises no event.
    if (s.width == width && s.height == height) return;
    s.width = width;
    s.height = height;
    s.onSizeChanged.Invoke();
}

void Screen::SetSafeArea(const PixelRect& area) {
    // A set area stays as it is through later SetSize calls.
    State().safeArea = area;
    State().onSizeChanged.Invoke();
}

void Screen::ResetSafeArea() {
    State().safeArea.reset();
    State().onSizeChanged.Invoke();
}

Event<>& Screen::OnSizeChanged() { return State().onSizeChanged; }

bool Screen::FullScreen() { return State().fullScreen; }
void Screen::SetFullScreen(bool on) { State().fullScreen = on; }
float Screen::PixelRatio() { return State().pixelRatio; }
// Zero, negative and NaN ratios become 1.
void Screen::SetPixelRatio(float ratio) { State().pixelRatio = ratio > 0 ? ratio : 1.0f; }
bool Screen::NeverSleep() { return State().neverSleep; }
void Screen::SetNeverSleep(bool on) { State().neverSleep = on; }

}  // namespace Platform

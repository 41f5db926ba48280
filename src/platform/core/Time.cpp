// The clock state of the run.
#include "platform/core/Time.h"

#include <algorithm>

namespace Platform {

namespace {
// Keeps one process-wide record of frame timing, which the static accessors read and BeginFrame
// advances. Each frame first settles an unscaled step, then derives the scaled step from it and
// adds both to the running totals. A new time scale therefore shows in DeltaTime only from the
// next BeginFrame.
struct Clock {
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    double gameTime = 0;
    double realTime = 0;
    float timeScale = 1;
    uint64_t frameCount = 0;
    float fixedFrameTime = 0;
    int framesPerShownFrame = 1;
};

Clock& State() {
    static Clock clock;
    return clock;
}

// A long stall (a debugger, a dragged window) must not fling the balls through walls.
constexpr float kMaxFrameSeconds = 0.1f;
}  // namespace

float Time::DeltaTime() { return State().deltaTime; }
float Time::UnscaledDeltaTime() { return State().unscaledDeltaTime; }
double Time::GameTime() { return State().gameTime; }
double Time::RealTime() { return State().realTime; }
float Time::TimeScale() { return State().timeScale; }
void Time::SetTimeScale(float scale) { State().timeScale = std::max(0.0f, scale); }
uint64_t Time::FrameCount() { return State().frameCount; }
void Time::SetFixedFrameTime(float seconds) { State().fixedFrameTime = std::max(0.0f, seconds); }
float Time::FixedFrameTime() { return State().fixedFrameTime; }

int Time::FramesPerShownFrame() { return State().framesPerShownFrame; }
void Time::SetFramesPerShownFrame(int frames) {
    State().framesPerShownFrame = std::clamp(frames, 1, kMaxFramesPerShownFrame);
}

void Time::BeginFrame(float realSeconds) {
    Clock& c = State();
    // A positive fixed step wins outright and skips the clamp. Otherwise a 2.5 s stall counts as
    // 0.1 s and a negative reading as 0.
    c.unscaledDeltaTime = c.fixedFrameTime > 0 ? c.fixedFrameTime : std::clamp(realSeconds, 0.0f, kMaxFrameSeconds);
    c.deltaTime = c.unscaledDeltaTime * c.timeScale;
    c.realTime += c.unscaledDeltaTime;
    c.gameTime += c.deltaTime;
    ++c.frameCount;
}

void Time::Reset() {
    // The fresh Clock would wipe the fixed step too, so it is carried over.
    const float fixed = State().fixedFrameTime;
    State() = Clock{};
    State().fixedFrameTime = fixed;
}

}  // namespace Platform

// Game time (scaled, frozen at time scale 0) and real time, advanced once per frame by the loop.
#pragma once

#include <cstdint>

namespace Platform {

class Time {
public:
    // Scaled seconds of the current frame (0 while the time scale is 0).
    static float DeltaTime();
    // Real seconds of the current frame.
    static float UnscaledDeltaTime();
    // Scaled seconds since start.
    static double GameTime();
    // Real seconds since start (a fixed step per frame in fixed-step runs).
    static double RealTime();
    static float TimeScale();
    static void SetTimeScale(float scale);
    static uint64_t FrameCount();

    // The length of one frame in fixed-step runs (headless and tests); 0 means real clock time.
    static void SetFixedFrameTime(float seconds);
    static float FixedFrameTime();
    static constexpr float kDefaultFixedFrameTime = 1.0f / 60.0f;

    // Fast-forward: how many whole frames the loop runs for every frame it shows (1, 2, 4, ...).
    // Every frame is a full one of the same length, so a game plays out exactly as at speed 1.
    static int FramesPerShownFrame();
    static void SetFramesPerShownFrame(int frames);
    static constexpr int kMaxFramesPerShownFrame = 8;

    // Called by the main loop at the start of a frame with the real seconds that passed.
    static void BeginFrame(float realSeconds);
    // Back to the state of a fresh start (tests).
    static void Reset();
};

}  // namespace Platform

// Hands work from the ads service's threads to the main thread, and hosts the ads' frame routines.
#pragma once

#include <functional>

#include "platform/core/Component.h"

namespace Platform::Ads {

// The persistent component of the ads service: runs the handed-over work each frame, and the
// ads manager's routines run on it. Lives in the objects kept across scene loads.
class AdsHost : public Component {
public:
    void Update() override;
};

class AdsDispatcher {
public:
    // Any thread: queues work for the next frame's Update of the host.
    static void Post(std::function<void()> work);
    // Main thread: runs the work queued so far, in order; work queued meanwhile waits a frame.
    static void RunPending();
    static size_t PendingCount();
    // The host of the current engine, made on first use (and again after that engine ended).
    static AdsHost& Host();
};

}  // namespace Platform::Ads

// The main-thread queue of the ads service and its host object.
#include "platform/device/AdsDispatcher.h"

#include <deque>
#include <mutex>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace Platform::Ads {

namespace {
// Carries work from any thread to the one that updates the host. Post appends to a locked queue,
// the host's Update drains it through RunPending, and Host creates that component on demand.
std::mutex g_mutex;
std::deque<std::function<void()>> g_work;  // guarded by g_mutex
ObjectPtr<AdsHost> g_host;                 // main thread only
}  // namespace

void AdsHost::Update() { AdsDispatcher::RunPending(); }

void AdsDispatcher::Post(std::function<void()> work) {
    if (!work) return;
    std::lock_guard lock(g_mutex);
    g_work.push_back(std::move(work));
}

void AdsDispatcher::RunPending() {
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard lock(g_mutex);
        // Taking the whole queue at once lets the work run without the lock. A job can then call
        // Post itself; with the mutex still held, that would deadlock.
        batch.swap(g_work);
    }
    for (auto& work : batch) work();
}

size_t AdsDispatcher::PendingCount() {
    std::lock_guard lock(g_mutex);
    return g_work.size();
}

AdsHost& AdsDispatcher::Host() {
    if (AdsHost* host = g_host.Get(); host && !host->IsDestroyed()) return *host;
    SceneObject& object = SceneObject::CreateIn(Engine::Current().KeptScene(), "MobileAds");
    AdsHost& host = object.AddComponent<AdsHost>();
    g_host = &host;
    return host;
}

}  // namespace Platform::Ads

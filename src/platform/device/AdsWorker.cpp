// The ads thread's loop.
#include "platform/device/AdsWorker.h"

#include <algorithm>

namespace Platform::Ads {

AdsWorker::AdsWorker() = default;

AdsWorker::~AdsWorker() { Stop(); }

void AdsWorker::Stop() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
        _jobs.clear();
    }
    _wake.notify_all();
    // A job may call Stop, and a thread cannot join itself.
    if (_thread.joinable() && !IsWorkerThread()) _thread.join();
}

void AdsWorker::After(float realSeconds, std::function<void()> job) {
    if (!job) return;
    const auto due = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                        std::chrono::duration<float>(std::max(0.0f, realSeconds)));
    {
        std::lock_guard lock(_mutex);
        if (_stopping) return;
        _jobs.emplace(due, std::move(job));
        // Started with the first job: a run that shows no ads has no thread for them.
        if (!_thread.joinable()) _thread = std::thread([this] { Run(); });
    }
    _wake.notify_all();
}

void AdsWorker::Run() {
    std::unique_lock lock(_mutex);
    while (!_stopping) {
        if (_jobs.empty()) {
            _wake.wait(lock);
            continue;
        }
        const auto first = _jobs.begin();
        // A copy: the job may be dropped while this waits.
        if (const Clock::time_point due = first->first; due > Clock::now()) {
            // Waking may mean an earlier job, a stop or nothing at all, so the loop checks
            // everything again.
            _wake.wait_until(lock, due);
            continue;
        }
        std::function<void()> job = std::move(first->second);
        _jobs.erase(first);
        // Released so the job can call After or Stop, which lock the same mutex.
        lock.unlock();
        job();
        lock.lock();
    }
}

}  // namespace Platform::Ads

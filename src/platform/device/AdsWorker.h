// The stand-in ads service's own thread: runs jobs after a delay, in due order.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace Platform::Ads {

class AdsWorker {
public:
    AdsWorker();
    // Stop.
    ~AdsWorker();
    AdsWorker(const AdsWorker&) = delete;
    AdsWorker& operator=(const AdsWorker&) = delete;

    // Any thread. Jobs due at the same moment run in the order they were given.
    void After(float realSeconds, std::function<void()> job);
    void Now(std::function<void()> job) { After(0, std::move(job)); }
    // Main thread: drops the jobs not run yet and joins the thread; later jobs are dropped.
    void Stop();
    bool IsWorkerThread() const { return std::this_thread::get_id() == _thread.get_id(); }

private:
    using Clock = std::chrono::steady_clock;
    void Run();

    std::mutex _mutex;
    std::condition_variable _wake;
    std::multimap<Clock::time_point, std::function<void()>> _jobs;  // by due time; guarded by _mutex
    bool _stopping = false;                                         // guarded by _mutex
    std::thread _thread;                                            // started by the first job; set under _mutex
};

}  // namespace Platform::Ads

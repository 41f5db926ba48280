// A queue of keyed jobs and the thread that runs them; the thread starts with the first job and
// is joined when the program ends.
#include "platform/io/BackgroundWriter.h"

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

namespace Platform {

namespace {
class Worker {
public:
    ~Worker() {
        {
            std::lock_guard lock(_mutex);
            _stopping = true;
        }
        _wake.notify_all();
        if (_thread.joinable()) _thread.join();
    }

    void Post(const std::string& key, std::function<void()> job) {
        {
            std::lock_guard lock(_mutex);
            if (!_thread.joinable()) _thread = std::thread([this] { Run(); });
            auto [it, added] = _pending.insert_or_assign(key, std::move(job));
            if (added) _order.push_back(key);
        }
        _wake.notify_all();
    }

    void Flush() {
        std::unique_lock lock(_mutex);
        _idle.wait(lock, [this] { return _order.empty() && !_running; });
    }

    bool Busy() {
        std::lock_guard lock(_mutex);
        return !_order.empty() || _running;
    }

private:
    void Run() {
        std::unique_lock lock(_mutex);
        for (;;) {
            _wake.wait(lock, [this] { return _stopping || !_order.empty(); });
            if (_order.empty()) return;  // stopping with nothing left to write
            const std::string key = _order.front();
            _order.pop_front();
            std::function<void()> job = std::move(_pending.at(key));
            _pending.erase(key);
            _running = true;
            lock.unlock();
            job();
            lock.lock();
            _running = false;
            _idle.notify_all();
        }
    }

    std::mutex _mutex;
    std::condition_variable _wake;                     // a job came, or the program ends
    std::condition_variable _idle;                     // a job finished
    std::deque<std::string> _order;                    // keys of waiting jobs, oldest first
    std::map<std::string, std::function<void()>> _pending;  // the newest job per key
    bool _running = false;
    bool _stopping = false;
    std::thread _thread;
};

Worker& TheWorker() {
    static Worker worker;
    return worker;
}
}  // namespace

void BackgroundWriter::Post(const std::string& key, std::function<void()> job) { TheWorker().Post(key, std::move(job)); }
void BackgroundWriter::Flush() { TheWorker().Flush(); }
bool BackgroundWriter::Busy() { return TheWorker().Busy(); }

}  // namespace Platform

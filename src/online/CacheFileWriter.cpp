// The cache's write thread.
#include "online/CacheFileWriter.h"

#include <utility>

#include "platform/io/Files.h"

namespace GameComponents::DownloadCategoryManager {

CacheFileWriter::CacheFileWriter() = default;

// Writes still queued are finished first, as Loop returns only once the queue is empty;
// destruction can therefore block on the disk.
CacheFileWriter::~CacheFileWriter() {
    {
        std::lock_guard lock(_mutex);
        // Set under the lock, so Loop cannot miss it between testing its condition and going to
        // sleep.
        _stop = true;
    }
    _changed.notify_all();
    if (_thread.joinable()) _thread.join();
}

void CacheFileWriter::Write(std::filesystem::path path, std::string bytes) {
    {
        std::lock_guard lock(_mutex);
        _queue.emplace_back(std::move(path), std::move(bytes));
        // Started with the first write: most runs write no cache file.
        if (!_thread.joinable()) _thread = std::thread([this] { Loop(); });
    }
    // Loop and Flush wait on the same condition variable, so notify_one could wake only a Flush.
    _changed.notify_all();
}

void CacheFileWriter::Flush() {
    std::unique_lock lock(_mutex);
    // An empty queue is not enough: the last entry is popped before its file is written, and _busy
    // covers that gap.
    _changed.wait(lock, [this] { return _queue.empty() && !_busy; });
}

std::vector<std::string> CacheFileWriter::TakeFailures() {
    std::lock_guard lock(_mutex);
    return std::exchange(_failures, {});
}

void CacheFileWriter::Loop() {
    std::unique_lock lock(_mutex);
    while (true) {
        _changed.wait(lock, [this] { return _stop || !_queue.empty(); });
        if (_queue.empty()) return;
        auto [path, bytes] = std::move(_queue.front());
        _queue.pop_front();
        _busy = true;
        // Unlocked during the disk write, so Write can queue more meanwhile.
        lock.unlock();
        std::string error;
        // The game's log is the main thread's: failures wait there for TakeFailures.
        const bool written = Platform::WriteFileAtomic(path, bytes, &error);
        lock.lock();
        if (!written) _failures.push_back(error);
        _busy = false;
        _changed.notify_all();
    }
}

}  // namespace GameComponents::DownloadCategoryManager

// Writes cache files on one background thread, in order, each through a temporary file renamed
// over the target: a reader never meets half a file, and two writes of one file leave one whole.
#pragma once

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace GameComponents::DownloadCategoryManager {

class CacheFileWriter {
public:
    CacheFileWriter();
    // Finishes the queued writes, then stops the thread.
    ~CacheFileWriter();
    CacheFileWriter(const CacheFileWriter&) = delete;
    CacheFileWriter& operator=(const CacheFileWriter&) = delete;

    // Returns at once; a failed write is logged and leaves the old file (or none).
    void Write(std::filesystem::path path, std::string bytes);
    // Waits until every write queued so far has ended (tests, quit).
    void Flush();
    // The reasons of the writes that failed since the last call, for the main thread to log.
    std::vector<std::string> TakeFailures();

private:
    void Loop();

    std::mutex _mutex;
    std::condition_variable _changed;
    std::deque<std::pair<std::filesystem::path, std::string>> _queue;  // waiting writes
    bool _busy = false;                                               // a write is under way
    bool _stop = false;
    std::vector<std::string> _failures;                               // see TakeFailures
    std::thread _thread;                                              // started by the first write
};

}  // namespace GameComponents::DownloadCategoryManager

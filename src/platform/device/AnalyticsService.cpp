// One worker thread writes the queued analytics lines, in the order they were logged.
#include "platform/device/AnalyticsService.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <set>
#include <nlohmann/json.hpp>
#include <system_error>
#include <thread>

#include "platform/core/Application.h"
#include "platform/device/LocalDateTime.h"

namespace Platform {

namespace {

// Writes analytics as one JSON object per line, without making callers wait for the disk. LogEvent
// and SetUserProperty build the object, Queue adds the time and hands it to the single Writer, and
// its thread appends the lines to the file. Flush blocks until that thread has nothing left to do.
// CheckDependencies stands apart and probes the data folder in its own task.
struct PendingLine {
    std::filesystem::path file;
    std::string text;
};

// Started with the first line; joined when the process ends.
class Writer {
public:
    // Lines still queued are written before the join returns, because Run leaves only once the
    // queue is empty.
    ~Writer() {
        {
            std::lock_guard lock(_mutex);
            _stopping = true;
        }
        _wake.notify_all();
        if (_thread.joinable()) _thread.join();
    }

    void Push(PendingLine line) {
        {
            std::lock_guard lock(_mutex);
            // Started under the lock, so two first callers cannot both start a thread.
            if (!_thread.joinable()) _thread = std::thread([this] { Run(); });
            _queue.push_back(std::move(line));
        }
        _wake.notify_all();
    }

    void Flush() {
        std::unique_lock lock(_mutex);
        // An empty queue is not enough: the last line leaves it before it is written, and _writing
        // covers that gap.
        _idle.wait(lock, [this] { return _queue.empty() && !_writing; });
    }

    int Failed() {
        std::lock_guard lock(_mutex);
        return _failed;
    }

private:
    void Run() {
        std::unique_lock lock(_mutex);
        while (true) {
            _wake.wait(lock, [this] { return _stopping || !_queue.empty(); });
            if (_queue.empty()) return;
            PendingLine line = std::move(_queue.front());
            _queue.pop_front();
            _writing = true;
            lock.unlock();
            std::string error;
            const bool written = Append(line, error);
            if (!written) TellOnce(line.file, error);
            lock.lock();
            _writing = false;
            if (!written) ++_failed;
            if (_queue.empty()) _idle.notify_all();
        }
    }

    // Appends to a regular file only: a named pipe without a reader would block the open, and
    // one with a reader (or a device) would take the lines, and then the quit, with it.
    static bool Append(const PendingLine& line, std::string& error) {
        std::error_code ignored;
        std::filesystem::create_directories(line.file.parent_path(), ignored);
        const int fd = ::open(line.file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
        if (fd < 0) {
            // A named pipe nobody reads answers so.
            error = errno == ENXIO ? "not a regular file" : std::strerror(errno);
            return false;
        }
        struct stat info {};
        bool written = false;
        if (::fstat(fd, &info) != 0) {
            error = std::strerror(errno);
        } else if (!S_ISREG(info.st_mode)) {
            error = "not a regular file";
        } else {
            const std::string text = line.text + '\n';
            size_t done = 0;
            while (done < text.size()) {
                const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
                if (n < 0 && errno == EINTR) continue;
                if (n < 0) error = std::strerror(errno);
                if (n == 0) error = "nothing was written";  // errno is not set then
                if (n <= 0) break;
                done += static_cast<size_t>(n);
            }
            written = done == text.size();
        }
        ::close(fd);
        return written;
    }

    // The player hears once per file and run, whatever the log switch; the lines are dropped.
    void TellOnce(const std::filesystem::path& file, const std::string& error) {
        {
            std::lock_guard lock(_mutex);
            if (!_told.insert(file).second) return;
        }
        std::fprintf(stderr, "brickvolley: cannot write usage data to %s (%s); it is left as it is\n", file.c_str(),
                     error.c_str());
    }

    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::deque<PendingLine> _queue;
    std::thread _thread;
    bool _writing = false;
    bool _stopping = false;
    int _failed = 0;
    std::set<std::filesystem::path> _told;  // files whose failure was said
};

Writer& TheWriter() {
    static Writer writer;
    return writer;
}

std::string NowText() { return LocalDateTime::Now().Format("%Y-%m-%dT%H:%M:%S"); }

std::atomic<bool>& Discarding() {
    static std::atomic<bool> discarding{false};
    return discarding;
}

void Queue(nlohmann::ordered_json line) {
    if (Discarding()) return;
    line["time"] = NowText();
    TheWriter().Push({Application::PersistentDataPath() / AnalyticsService::kFileName,
                      line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)});
}

}  // namespace

void AnalyticsService::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
    nlohmann::ordered_json line;
    line["event"] = name;
    if (!parameters.empty()) {
        // Values are keyed by name, so a repeated parameter keeps only its last value.
        nlohmann::ordered_json values = nlohmann::ordered_json::object();
        for (const AnalyticsParameter& p : parameters)
            std::visit([&](const auto& v) { values[p.name] = v; }, p.value);
        line["parameters"] = std::move(values);
    }
    Queue(std::move(line));
}

void AnalyticsService::SetUserProperty(const std::string& key, const std::string& value) {
    nlohmann::ordered_json line;
    line["property"] = key;
    line["value"] = value;
    Queue(std::move(line));
}

void AnalyticsService::DiscardEvents(bool discard) { Discarding() = discard; }

std::future<AnalyticsDependencyStatus> AnalyticsService::CheckDependencies() {
    // Answered at once: a thread started in the first frame to look at one folder cost more
    // than the look, and its answer came a frame early or late as the scheduler pleased.
    std::error_code code;
    std::promise<AnalyticsDependencyStatus> answer;
    answer.set_value(std::filesystem::is_directory(Application::PersistentDataPath(), code)
                         ? AnalyticsDependencyStatus::Available
                         : AnalyticsDependencyStatus::UnavailableDataFolder);
    return answer.get_future();
}

std::string AnalyticsService::StatusName(AnalyticsDependencyStatus status) {
    switch (status) {
        case AnalyticsDependencyStatus::Available: return "Available";
        case AnalyticsDependencyStatus::UnavailableDataFolder: return "UnavailableDataFolder";
    }
    return "Unknown";
}

void AnalyticsService::Flush() { TheWriter().Flush(); }

int AnalyticsService::FailedWrites() { return TheWriter().Failed(); }

}  // namespace Platform

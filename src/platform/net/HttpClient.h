// HTTP GET and multipart form POST on libcurl, run by one background worker so that no frame
// ever waits on the network; a frame routine waits for the operation with WaitFor.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/FrameRoutine.h"

namespace Platform {

struct HttpRequest {
    enum class Method { Get, PostForm };
    static constexpr double kDefaultTimeoutSeconds = 10;
    static constexpr size_t kDefaultMaxBodyBytes = 4 << 20;

    Method method = Method::Get;
    std::string url;                                         // http or https only
    std::vector<std::pair<std::string, std::string>> form;  // multipart text fields, in order
    double timeoutSeconds = kDefaultTimeoutSeconds;          // the whole request, connection included
    size_t maxBodyBytes = kDefaultMaxBodyBytes;              // a longer answer is a failure
};

struct HttpResult {
    bool ok = false;    // completed without a transport error and with a status below 400
    long status = 0;    // the HTTP status; 0 when no answer came
    std::string body;
    std::string error;  // the failure in words, empty on success
};

// One request in flight. Result may be read once IsDone is true, on the thread that sent it.
class HttpOperation : public IAsyncOperation {
public:
    bool IsDone() const override { return _done.load(std::memory_order_acquire); }
    const HttpResult& Result() const { return _result; }

private:
    friend class HttpWorker;
    void Finish(HttpResult result) {
        _result = std::move(result);
        _done.store(true, std::memory_order_release);
    }
    HttpResult _result;
    std::atomic<bool> _done{false};
};

class HttpClient {
public:
    // Queues the request on the worker and returns at once.
    static std::shared_ptr<HttpOperation> Send(HttpRequest request);
    // Requests sent since the start of the run (tests count them).
    static uint64_t SentCount();
};

}  // namespace Platform

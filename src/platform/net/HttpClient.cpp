// The worker: one curl multi handle, woken for new requests, polled until every transfer ends.
#include "platform/net/HttpClient.h"

#include <algorithm>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "platform/net/CurlLibrary.h"

namespace Platform {

namespace {
// Atomic, so counting needs no lock. Send raises it before queueing, so requests that fail at once
// count too.
std::atomic<uint64_t> sentCount{0};
}

// Submit puts requests in a queue under the mutex; the worker thread takes them out, turns each
// into a Transfer and finishes its operation from Complete. Apart from the queue and the start-up
// fields, state belongs to the worker thread until the destructor has joined it.
class HttpWorker {
public:
    static HttpWorker& Instance() {
        static HttpWorker worker;
        return worker;
    }

    // A request is either finished here with the load error or queued. Run sets _loadError and
    // empties the queue under the same lock, so no request can slip in between and stay
    // unfinished.
    void Submit(HttpRequest request, std::shared_ptr<HttpOperation> operation) {
        std::lock_guard lock(_mutex);
        if (!_loadError.empty()) {
            operation->Finish({false, 0, {}, _loadError});
            return;
        }
        _queue.push_back({std::move(request), std::move(operation)});
        // Before the multi handle exists the worker has not looked at the queue yet.
        if (_multi) _curl->multiWakeup(_multi);
    }

private:
    struct Pending {
        HttpRequest request;
        std::shared_ptr<HttpOperation> operation;
    };
    // Lives on the heap because libcurl keeps raw pointers to it and to errorText; its address
    // must not change while the easy handle exists.
    struct Transfer {
        std::shared_ptr<HttpOperation> operation;
        size_t maxBodyBytes = 0;
        bool tooLarge = false;
        std::string body;
        curl_mime* mime = nullptr;
        char errorText[CURL_ERROR_SIZE] = {};
    };

    // libcurl is loaded on the worker, so that not even the first request holds up a frame.
    HttpWorker() : _thread([this] { Run(); }) {}
    // Stops and joins the thread first, since only then may this thread touch _transfers. Every
    // operation still open is finished as cancelled, so nobody waits forever. If _multi is still
    // null no wakeup is needed: Loop tests _stop before its first round.
    ~HttpWorker() {
        _stop = true;
        {
            std::lock_guard lock(_mutex);
            if (_multi) _curl->multiWakeup(_multi);
        }
        _thread.join();
        for (auto& [easy, transfer] : _transfers) {
            Fail(*transfer, "request cancelled");
            _curl->multiRemoveHandle(_multi, easy);
            Release(easy, *transfer);
        }
        std::lock_guard lock(_mutex);
        for (Pending& pending : _queue) pending.operation->Finish({false, 0, {}, "request cancelled"});
        // Comes last, after all easy handles have been removed from it.
        if (_multi) _curl->multiCleanup(_multi);
    }

    static size_t OnBody(char* data, size_t size, size_t count, void* user) {
        auto* transfer = static_cast<Transfer*>(user);
        const size_t bytes = size * count;
        // Exactly the limit is still accepted: with maxBodyBytes 100 and 90 bytes held, a chunk of
        // 10 fits and one of 11 aborts. The flag tells Complete why, as libcurl itself only sees a
        // write error.
        if (transfer->body.size() + bytes > transfer->maxBodyBytes) {
            transfer->tooLarge = true;
            return 0;  // aborts the transfer
        }
        transfer->body.append(data, bytes);
        return bytes;
    }

    // Worker thread only. The request may go away when this returns, because libcurl copies the
    // URL and the form fields; what it keeps pointers to is in the Transfer.
    void Start(Pending pending) {
        auto transfer = std::make_unique<Transfer>();
        transfer->operation = std::move(pending.operation);
        transfer->maxBodyBytes = pending.request.maxBodyBytes;
        CURL* easy = _curl->easyInit();
        const HttpRequest& request = pending.request;
        // 2.5 seconds become 2500 ms. The floor of 1 matters because libcurl takes a total timeout
        // of 0 as no limit: 0.0004 seconds would truncate to 0.
        const long timeoutMs = std::max(1L, static_cast<long>(request.timeoutSeconds * 1000));
        _curl->easySetopt(easy, CURLOPT_URL, request.url.c_str());
        _curl->easySetopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        _curl->easySetopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        _curl->easySetopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        _curl->easySetopt(easy, CURLOPT_MAXREDIRS, 5L);
        // Keeps libcurl from using signals for timeouts, which does not work well with several
        // threads.
        _curl->easySetopt(easy, CURLOPT_NOSIGNAL, 1L);
        // The game sends a request now and then: an idle connection kept open helps nobody.
        _curl->easySetopt(easy, CURLOPT_FORBID_REUSE, 1L);
        _curl->easySetopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs);
        _curl->easySetopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
        // Refuses early when the server announces a longer body; OnBody catches those that
        // announce no length.
        _curl->easySetopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBodyBytes));
        _curl->easySetopt(easy, CURLOPT_WRITEFUNCTION, &HttpWorker::OnBody);
        _curl->easySetopt(easy, CURLOPT_WRITEDATA, transfer.get());
        _curl->easySetopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
        if (request.method == HttpRequest::Method::PostForm) {
            transfer->mime = _curl->mimeInit(easy);
            for (const auto& [name, value] : request.form) {
                curl_mimepart* part = _curl->mimeAddpart(transfer->mime);
                _curl->mimeName(part, name.c_str());
                _curl->mimeData(part, value.data(), value.size());
            }
            _curl->easySetopt(easy, CURLOPT_MIMEPOST, transfer->mime);
        }
        _curl->multiAddHandle(_multi, easy);
        _transfers.emplace(easy, std::move(transfer));
    }

    static void Fail(Transfer& transfer, std::string error) {
        transfer.operation->Finish({false, 0, {}, std::move(error)});
    }

    // The easy handle goes first because it still refers to the mime data. For a GET the mime
    // pointer is null, which curl_mime_free accepts.
    void Release(CURL* easy, Transfer& transfer) {
        _curl->easyCleanup(easy);
        _curl->mimeFree(transfer.mime);
    }

    void Complete(CURL* easy, CURLcode code) {
        auto it = _transfers.find(easy);
        if (it == _transfers.end()) return;
        Transfer& transfer = *it->second;
        HttpResult result;
        _curl->easyGetinfo(easy, CURLINFO_RESPONSE_CODE, &result.status);
        // Tested before the general error, so that an abort by OnBody is reported as the size
        // limit and not as a failed write.
        if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            result.error = "response larger than " + std::to_string(transfer.maxBodyBytes) + " bytes";
        } else if (code != CURLE_OK) {
            result.error = transfer.errorText[0] ? transfer.errorText : _curl->easyStrerror(code);
        } else if (result.status >= 400) {
            // The transfer itself worked, so the body is kept with the error: a 404 gives ok
            // false, status 404 and the server's page.
            result.error = "HTTP/1.1 " + std::to_string(result.status);
            result.body = std::move(transfer.body);
        } else {
            result.ok = true;
            result.body = std::move(transfer.body);
        }
        transfer.operation->Finish(std::move(result));
        _curl->multiRemoveHandle(_multi, easy);
        Release(easy, transfer);
        // Last, because transfer refers into this entry and libcurl could use its buffers until
        // the handle was cleaned up.
        _transfers.erase(it);
    }

    void Run() {
        std::string error;
        // Loaded without holding the mutex, so a Submit meanwhile only queues and does not wait
        // for the library.
        const CurlLibrary* curl = CurlLibrary::Load(&error);
        CURLM* multi = curl ? curl->multiInit() : nullptr;
        if (curl && !multi) error = "libcurl could not make a multi handle";
        {
            std::lock_guard lock(_mutex);
            if (!multi) {
                // Without libcurl every request fails at once, with the reason.
                _loadError = "no HTTP: " + error;
                for (Pending& pending : _queue) pending.operation->Finish({false, 0, {}, _loadError});
                _queue.clear();
                return;
            }
            _curl = curl;
            _multi = multi;
        }
        Loop();
    }

    void Loop() {
        while (!_stop) {
            std::deque<Pending> fresh;
            {
                std::lock_guard lock(_mutex);
                // Takes the whole queue in one swap, so the lock is not held while transfers are
                // set up.
                fresh.swap(_queue);
            }
            for (Pending& pending : fresh) Start(std::move(pending));
            int running = 0;
            _curl->multiPerform(_multi, &running);
            int left = 0;
            while (CURLMsg* message = _curl->multiInfoRead(_multi, &left)) {
                // Handle and result are passed by value, since the message is no longer valid once
                // Complete removes the handle.
                if (message->msg == CURLMSG_DONE) Complete(message->easy_handle, message->data.result);
            }
            // Sleeps up to a second, less when a socket is ready or a wakeup comes. A wakeup sent
            // after the swap above is remembered and makes this call return at once, so a new
            // request is not left lying.
            _curl->multiPoll(_multi, nullptr, 0, 1000, nullptr);
        }
    }

    // Set without the mutex, hence atomic.
    std::atomic<bool> _stop{false};
    std::mutex _mutex;                                      // guards _queue, _loadError and setting _curl, _multi
    std::deque<Pending> _queue;                             // submitted, not yet started
    std::string _loadError;                                 // why there is no libcurl; empty while there may be
    const CurlLibrary* _curl = nullptr;                     // set once by the worker, then read only
    CURLM* _multi = nullptr;                                // likewise
    std::map<CURL*, std::unique_ptr<Transfer>> _transfers;  // worker thread only
    std::thread _thread;                                    // last: starts once the rest exists
};

// Caller and worker share ownership, so the caller may drop the operation while the transfer is
// running.
std::shared_ptr<HttpOperation> HttpClient::Send(HttpRequest request) {
    auto operation = std::make_shared<HttpOperation>();
    ++sentCount;
    HttpWorker::Instance().Submit(std::move(request), operation);
    return operation;
}

uint64_t HttpClient::SentCount() { return sentCount.load(); }

}  // namespace Platform

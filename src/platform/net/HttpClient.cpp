// The worker: one curl multi handle, woken for new requests, polled until every transfer ends.
#include "platform/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

namespace Platform {

namespace {
// Runs HTTP requests on one background thread that drives a curl multi handle. Send queues a
// request together with its operation and wakes the worker, which turns queue entries into
// transfers, advances them and finishes each operation with a result. Callers and worker meet in
// the mutex-guarded queue and in the operation, whose done flag publishes the result. While the
// worker thread runs, curl_multi_wakeup is the only curl call made from outside it.
std::atomic<uint64_t> sentCount{0};
}

class HttpWorker {
public:
    // The worker and its thread come into being with the first request; the static's destruction
    // at program exit stops and joins the thread.
    static HttpWorker& Instance() {
        static HttpWorker worker;
        return worker;
    }

    void Submit(HttpRequest request, std::shared_ptr<HttpOperation> operation) {
        {
            std::lock_guard lock(_mutex);
            _queue.push_back({std::move(request), std::move(operation)});
        }
        // Without this a request could wait out the one-second poll in Loop. A wakeup sent while
        // no poll is running makes the next poll return at once, so none is lost.
        curl_multi_wakeup(_multi);
    }

private:
    struct Pending {
        HttpRequest request;
        std::shared_ptr<HttpOperation> operation;
    };
    // Held by unique_ptr so that its address stays fixed: curl keeps pointers to it and to
    // errorText for as long as the easy handle lives.
    struct Transfer {
        std::shared_ptr<HttpOperation> operation;
        size_t maxBodyBytes = 0;
        // Tells an abort by OnBody apart from other failures, since curl reports it just as a
        // write error.
        bool tooLarge = false;
        std::string body;
        curl_mime* mime = nullptr;
        char errorText[CURL_ERROR_SIZE] = {};
    };

    HttpWorker() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        _multi = curl_multi_init();
        // Started last, because Loop uses the multi handle and the members declared after _thread.
        _thread = std::thread([this] { Loop(); });
    }
    ~HttpWorker() {
        _stop = true;
        curl_multi_wakeup(_multi);
        // Once the thread has ended, its transfers can be touched from here. Those still running
        // and the requests never started are finished as cancelled below, so that nobody waits on
        // them forever.
        _thread.join();
        for (auto& [easy, transfer] : _transfers) {
            Fail(*transfer, "request cancelled");
            curl_multi_remove_handle(_multi, easy);
            Release(easy, *transfer);
        }
        std::lock_guard lock(_mutex);
        for (Pending& pending : _queue) pending.operation->Finish({false, 0, {}, "request cancelled"});
        curl_multi_cleanup(_multi);
    }

    static size_t OnBody(char* data, size_t size, size_t count, void* user) {
        auto* transfer = static_cast<Transfer*>(user);
        const size_t bytes = size * count;
        // A body of exactly the limit passes: with a limit of 10 and 6 bytes held, 4 more are
        // accepted and 5 are not.
        if (transfer->body.size() + bytes > transfer->maxBodyBytes) {
            transfer->tooLarge = true;
            return 0;  // aborts the transfer
        }
        transfer->body.append(data, bytes);
        return bytes;
    }

    void Start(Pending pending) {
        auto transfer = std::make_unique<Transfer>();
        transfer->operation = std::move(pending.operation);
        transfer->maxBodyBytes = pending.request.maxBodyBytes;
        CURL* easy = curl_easy_init();
        const HttpRequest& request = pending.request;
        // At least 1 ms, because curl reads a timeout of 0 as "not set": 0.0004 s would truncate
        // to 0.
        const long timeoutMs = std::max(1L, static_cast<long>(request.timeoutSeconds * 1000));
        curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
        // Keeps curl from using signals for its timeouts, which is unsuitable in a program with
        // several threads.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        // The game sends a request now and then: an idle connection kept open helps nobody.
        curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
        // Fails early when the server announces too long a body; OnBody counts the bytes for
        // answers that announce no length.
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBodyBytes));
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpWorker::OnBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
        if (request.method == HttpRequest::Method::PostForm) {
            transfer->mime = curl_mime_init(easy);
            for (const auto& [name, value] : request.form) {
                curl_mimepart* part = curl_mime_addpart(transfer->mime);
                curl_mime_name(part, name.c_str());
                // Copies the value by its length, so it may contain zero bytes and the request may
                // go away when Start returns.
                curl_mime_data(part, value.data(), value.size());
            }
            curl_easy_setopt(easy, CURLOPT_MIMEPOST, transfer->mime);
        }
        curl_multi_add_handle(_multi, easy);
        _transfers.emplace(easy, std::move(transfer));
    }

    static void Fail(Transfer& transfer, std::string error) {
        transfer.operation->Finish({false, 0, {}, std::move(error)});
    }

    // The handle must already be off the multi handle. The easy handle goes before the form it
    // refers to; a GET has a null form, which curl_mime_free accepts.
    static void Release(CURL* easy, Transfer& transfer) {
        curl_easy_cleanup(easy);
        curl_mime_free(transfer.mime);
    }

    void Complete(CURL* easy, CURLcode code) {
        auto it = _transfers.find(easy);
        if (it == _transfers.end()) return;
        Transfer& transfer = *it->second;
        HttpResult result;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &result.status);
        // Tested before the general error branch, which would otherwise report the abort by OnBody
        // as a plain write error.
        if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            result.error = "response larger than " + std::to_string(transfer.maxBodyBytes) + " bytes";
        } else if (code != CURLE_OK) {
            result.error = transfer.errorText[0] ? transfer.errorText : curl_easy_strerror(code);
        } else if (result.status >= 400) {
            // An error status still hands over the body, so the caller can read the server's
            // explanation.
            result.error = "HTTP/1.1 " + std::to_string(result.status);
            result.body = std::move(transfer.body);
        } else {
            result.ok = true;
            result.body = std::move(transfer.body);
        }
        transfer.operation->Finish(std::move(result));
        curl_multi_remove_handle(_multi, easy);
        Release(easy, transfer);
        // Last, because transfer refers into this entry and curl may use its buffers until the
        // easy handle is released.
        _transfers.erase(it);
    }

    void Loop() {
        while (!_stop) {
            std::deque<Pending> fresh;
            {
                std::lock_guard lock(_mutex);
                // Takes the whole queue at once, so the lock is not held while transfers are set
                // up.
                fresh.swap(_queue);
            }
            for (Pending& pending : fresh) Start(std::move(pending));
            int running = 0;
            curl_multi_perform(_multi, &running);
            int left = 0;
            while (CURLMsg* message = curl_multi_info_read(_multi, &left)) {
                // Handle and result are passed by value, since removing the handle in Complete
                // invalidates the message.
                if (message->msg == CURLMSG_DONE) Complete(message->easy_handle, message->data.result);
            }
            // Sleeps until a socket is ready, a wakeup arrives, curl's own timer is due or a
            // second has passed.
            curl_multi_poll(_multi, nullptr, 0, 1000, nullptr);
        }
    }

    CURLM* _multi = nullptr;
    std::thread _thread;
    std::atomic<bool> _stop{false};
    std::mutex _mutex;                                    // guards _queue
    std::deque<Pending> _queue;                           // submitted, not yet started
    std::map<CURL*, std::unique_ptr<Transfer>> _transfers;  // worker thread only
};

std::shared_ptr<HttpOperation> HttpClient::Send(HttpRequest request) {
    auto operation = std::make_shared<HttpOperation>();
    ++sentCount;
    // Caller and worker share the operation, so dropping the returned pointer does not cancel the
    // request.
    HttpWorker::Instance().Submit(std::move(request), operation);
    return operation;
}

uint64_t HttpClient::SentCount() { return sentCount.load(); }

}  // namespace Platform

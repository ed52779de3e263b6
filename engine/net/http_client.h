// An HTTP client on libcurl. Transfers run on one worker thread (a curl multi
// handle); each completion is handed to the main thread through
// engine::MainThread::Post (the World drains it each frame), so callbacks
// always run on the main thread.
//
// Contract:
//  - every request that is not cancelled gets exactly one callback;
//  - Cancel() (main thread) aborts the transfer, and its callback never runs,
//    even when the answer had already arrived and was waiting in the queue;
//  - the client sets no time-out of its own unless the request asks for one:
//    callers that measure time on the game clock cancel when it runs out.
// Bodies are opaque bytes; nothing of a request or answer is logged.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine::net {

enum class HttpResult {
    Success,              // a response with a status below 400
    ConnectionError,      // no response at all (refused, unresolved, reset before the status line)
    ProtocolError,        // a response with an error status (400 and above)
    DataProcessingError,  // a response started but its body could not be received
};

struct HttpRequest {
    std::string url;
    std::string method = "POST";
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    double timeoutSeconds = 0;           // 0: none (the caller keeps time)
    size_t maxResponseBytes = 16 << 20;  // larger bodies end as DataProcessingError
};

struct HttpResponse {
    HttpResult result = HttpResult::ConnectionError;
    long statusCode = 0;  // 0 when no response arrived
    std::string body;
    std::string error;  // transport error text (curl's), empty on success
};

using HttpRequestId = uint64_t;

class HttpClient {
public:
    using Callback = std::function<void(const HttpResponse&)>;
    // Hands a completion to the thread that runs callbacks.
    using Poster = std::function<void(std::function<void()>)>;

    // Default poster: engine::MainThread::Post.
    HttpClient();
    explicit HttpClient(Poster poster);
    ~HttpClient();  // aborts what is in flight; no callback runs afterwards
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The process-wide client.
    static HttpClient& Shared();

    // Starts a transfer; returns its id (never 0).
    HttpRequestId Send(HttpRequest request, Callback onDone);
    // Call on the thread that runs the callbacks. True when the request was
    // still waiting for its callback; after this the callback never runs.
    bool Cancel(HttpRequestId id);
    // Requests whose callback has neither run nor been cancelled.
    size_t Pending() const;

    struct Entry;  // one transfer (defined in the .cpp)

private:
    void Run();
    void Wake();
    void Deliver(const std::shared_ptr<Entry>& e);

    Poster poster_;
    mutable std::mutex mutex_;
    std::unordered_map<HttpRequestId, std::shared_ptr<Entry>> live_;  // not yet called back or cancelled
    std::vector<std::shared_ptr<Entry>> toStart_;
    std::vector<std::shared_ptr<Entry>> toCancel_;
    HttpRequestId nextId_ = 1;
    bool stop_ = false;
    void* multi_ = nullptr;  // CURLM*
    std::thread worker_;
};

}  // namespace engine::net

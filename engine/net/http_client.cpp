/*
 * Runs HTTP requests on a worker thread and hands the results to the callback thread through the
 * poster. Send and Cancel queue entries under the mutex and wake the worker, which takes both
 * queues at the top of its loop, drives the transfers and posts the finished ones. The atomic
 * state of an entry settles a race between delivery and cancellation: the side that moves it out
 * of kPending first wins, and the other does nothing. Easy handles are created and released on the
 * worker alone, and the destructor joins it before cleaning up the multi handle.
 */
#include "engine/net/http_client.h"

#include <curl/curl.h>

#include "engine/core/main_thread.h"

namespace engine::net {

namespace {

enum State : int { kPending = 0, kDelivered = 1, kCancelled = 2 };

void GlobalInitOnce() {
    static const bool ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)ok;
}

}  // namespace

struct HttpClient::Entry {
    HttpRequestId id = 0;
    HttpRequest request;
    Callback callback;
    std::atomic<int> state{kPending};
    // Worker-thread only:
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    HttpResponse response;
    bool overflow = false;
};

namespace {

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* e = static_cast<HttpClient::Entry*>(user);
    const size_t n = size * count;
    // A body of exactly maxResponseBytes passes. With a limit of 10 and 8 bytes held, a block of 3
    // would make 11, so the transfer ends and nothing of that block is kept.
    if (e->response.body.size() + n > e->request.maxResponseBytes) {
        e->overflow = true;
        return 0;  // curl ends the transfer with a write error
    }
    e->response.body.append(data, n);
    return n;
}

// A null easy marks an entry that is not running, so a second call does nothing. The header list
// goes last because the handle points to it without a copy.
void Release(HttpClient::Entry& e, CURLM* multi) {
    if (!e.easy) return;
    curl_multi_remove_handle(multi, e.easy);
    curl_easy_cleanup(e.easy);
    curl_slist_free_all(e.headers);
    e.easy = nullptr;
    e.headers = nullptr;
}

}  // namespace

HttpClient::HttpClient() : HttpClient([](std::function<void()> fn) { MainThread::Post(std::move(fn)); }) {
    // Builds the main-thread queue now, so that it outlives a static client
    // whose worker may still post while the process exits.
    (void)MainThread::Pending();
}

HttpClient::HttpClient(Poster poster) : poster_(std::move(poster)) {
    GlobalInitOnce();
    multi_ = curl_multi_init();
    worker_ = std::thread([this] { Run(); });
}

HttpClient::~HttpClient() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
        // Completions already queued on the main thread turn into no-ops.
        for (auto& [id, e] : live_) e->state.store(kCancelled);
        live_.clear();
    }
    // Without the wake-up, join() could wait out the worker's poll of up to one second.
    Wake();
    worker_.join();
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

HttpClient& HttpClient::Shared() {
    static HttpClient client;
    return client;
}

// Unlike other multi calls, this one may come from any thread. Sent while the worker is not
// polling, it makes the next poll return at once.
void HttpClient::Wake() { curl_multi_wakeup(static_cast<CURLM*>(multi_)); }

HttpRequestId HttpClient::Send(HttpRequest request, Callback onDone) {
    auto e = std::make_shared<Entry>();
    e->request = std::move(request);
    e->callback = std::move(onDone);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        e->id = nextId_++;
        live_[e->id] = e;
        toStart_.push_back(e);
    }
    Wake();
    return e->id;
}

bool HttpClient::Cancel(HttpRequestId id) {
    std::shared_ptr<Entry> e;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = live_.find(id);
        // The id is gone once delivery has begun, so cancelling a request from inside its own
        // callback returns false.
        if (it == live_.end()) return false;
        e = it->second;
        live_.erase(it);
        int expected = kPending;
        if (!e->state.compare_exchange_strong(expected, kCancelled)) return false;
        // The transfer may not have started or may already be finished; the worker then finds no
        // easy handle and skips the entry.
        toCancel_.push_back(e);
    }
    Wake();
    return true;
}

size_t HttpClient::Pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return live_.size();
}

void HttpClient::Deliver(const std::shared_ptr<Entry>& e) {
    // The entry (not the client) travels with the completion, so a completion
    // that runs after the client is gone finds it cancelled and does nothing.
    poster_([this, e] {
        int expected = kPending;
        if (!e->state.compare_exchange_strong(expected, kDelivered)) return;
        {
            // The client is alive here: its destructor marks every live entry cancelled first.
            std::lock_guard<std::mutex> lock(mutex_);
            live_.erase(e->id);
        }
        // The mutex is free again here, so the callback may call Send, Cancel or Pending.
        Callback cb = std::move(e->callback);
        if (cb) cb(e->response);
    });
}

void HttpClient::Run() {
    auto* multi = static_cast<CURLM*>(multi_);
    std::unordered_map<CURL*, std::shared_ptr<Entry>> active;
    while (true) {
        std::vector<std::shared_ptr<Entry>> starts, cancels;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stop_) break;
            // Swapping keeps the curl calls outside the lock. A Cancel that comes after it is
            // caught by the state check below or, once the transfer has started, by the next
            // round.
            starts.swap(toStart_);
            cancels.swap(toCancel_);
        }
        for (auto& e : starts) {
            if (e->state.load() != kPending) continue;
            CURL* easy = curl_easy_init();
            if (!easy) {
                e->response = {HttpResult::ConnectionError, 0, {}, "curl_easy_init failed"};
                Deliver(e);
                continue;
            }
            const HttpRequest& r = e->request;
            curl_easy_setopt(easy, CURLOPT_URL, r.url.c_str());
            curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
            curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteBody);
            curl_easy_setopt(easy, CURLOPT_WRITEDATA, e.get());
            if (r.method == "GET") {
                curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
            } else {
                curl_easy_setopt(easy, CURLOPT_POST, 1L);
                // curl reads the body from the entry's string without copying it; `active` keeps
                // the entry alive until the transfer ends.
                curl_easy_setopt(easy, CURLOPT_POSTFIELDS, r.body.data());
                curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
                if (r.method != "POST") curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, r.method.c_str());
            }
            // No "Expect: 100-continue" round trip for larger bodies.
            e->headers = curl_slist_append(e->headers, "Expect:");
            for (const auto& [name, value] : r.headers)
                e->headers = curl_slist_append(e->headers, (name + ": " + value).c_str());
            curl_easy_setopt(easy, CURLOPT_HTTPHEADER, e->headers);
            if (r.timeoutSeconds > 0)
                curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(r.timeoutSeconds * 1000.0));
            curl_easy_setopt(easy, CURLOPT_PRIVATE, e.get());
            e->easy = easy;
            curl_multi_add_handle(multi, easy);
            active[easy] = e;
        }
        for (auto& e : cancels) {
            if (!e->easy) continue;
            active.erase(e->easy);
            Release(*e, multi);
        }

        int running = 0;
        curl_multi_perform(multi, &running);
        int queued = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
            if (msg->msg != CURLMSG_DONE) continue;
            auto it = active.find(msg->easy_handle);
            if (it == active.end()) continue;
            std::shared_ptr<Entry> e = it->second;
            active.erase(it);
            // Result and status are read before Release(), which invalidates msg and destroys the
            // easy handle.
            const CURLcode code = msg->data.result;
            long status = 0;
            curl_easy_getinfo(e->easy, CURLINFO_RESPONSE_CODE, &status);
            HttpResponse& resp = e->response;
            resp.statusCode = status;
            if (code == CURLE_OK) {
                resp.result = status >= 400 ? HttpResult::ProtocolError : HttpResult::Success;
            } else {
                // A status above 0 means headers came before the failure: a 200 with too large a
                // body is a DataProcessingError, while a refused connection leaves 0 and is a
                // ConnectionError.
                resp.result = status > 0 ? HttpResult::DataProcessingError : HttpResult::ConnectionError;
                resp.error = e->overflow ? "response body too large" : curl_easy_strerror(code);
            }
            Release(*e, multi);
            Deliver(e);
        }
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    // Unfinished transfers end without Deliver(), but their handles must leave the multi before
    // the destructor cleans it up.
    for (auto& [easy, e] : active) Release(*e, multi);
}

}  // namespace engine::net

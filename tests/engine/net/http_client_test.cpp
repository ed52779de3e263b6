// The HTTP client against a real server on 127.0.0.1. Completions go to a
// local queue that the test drains, standing in for the main thread.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/main_thread.h"
#include "engine/net/http_client.h"

using engine::net::HttpClient;
using engine::net::HttpRequest;
using engine::net::HttpResponse;
using engine::net::HttpResult;
using namespace std::chrono_literals;

namespace {

// Completions the client hands over, run when the test drains them.
class Queue {
public:
    // The returned function is called from the client's threads and holds a plain pointer to this
    // queue, so the queue must outlive the client and its requests.
    HttpClient::Poster Poster() {
        return [this](std::function<void()> fn) {
            std::lock_guard<std::mutex> lock(m_);
            q_.push_back(std::move(fn));
        };
    }
    // Takes the whole batch under the lock and runs it after the lock is released. A completion
    // may therefore send another request or post again without a deadlock; what it posts waits for
    // the next drain. Returns how many ran.
    int Drain() {
        std::deque<std::function<void()>> q;
        {
            std::lock_guard<std::mutex> lock(m_);
            q.swap(q_);
        }
        for (auto& fn : q) fn();
        return static_cast<int>(q.size());
    }
    size_t Size() {
        std::lock_guard<std::mutex> lock(m_);
        return q_.size();
    }
    // Drains until `done()`, bounded by real time.
    template <class P>
    bool DrainUntil(P done, std::chrono::milliseconds limit = 5s) {
        // The condition is tested before the clock, so one that already holds succeeds even with
        // no time left. It sleeps only when nothing ran, to avoid spinning while a request is in
        // flight.
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            if (Drain() == 0) std::this_thread::sleep_for(1ms);
        }
        return true;
    }

private:
    std::mutex m_;
    std::deque<std::function<void()>> q_;
};

// A real HTTP server on a free loopback port, running on its own thread. /hold lets a test keep a
// request open: held_ tells that it has arrived, and Release lets it finish.
class Server {
public:
    Server() {
        // Several workers are needed because a request in /hold blocks one of them until it is
        // released.
        s_.new_task_queue = [] { return new httplib::ThreadPool(8); };
        // One request per connection, so an idle kept-alive connection can't occupy a worker.
        s_.set_keep_alive_max_count(1);
        s_.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.body + "|" + req.get_header_value("X-Test"), "text/plain");
        });
        s_.Post("/fail", [](const httplib::Request&, httplib::Response& res) {
            res.status = 503;
            res.set_content("down", "text/plain");
        });
        s_.Post("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(64 * 1024, 'z'), "text/plain");
        });
        s_.Post("/hold", [this](const httplib::Request&, httplib::Response& res) {
            ++held_;
            std::unique_lock<std::mutex> lock(m_);
            // The predicate covers a Release that came before the wait began. The limit of 10 s
            // keeps a failed test from hanging for good.
            cv_.wait_for(lock, 10s, [this] { return released_; });
            res.set_content("late", "text/plain");
            // Counted inside the handler, before the server writes the response, so a test that
            // sees this count can't assume that the client has the answer yet.
            ++answered_;
        });
        // Binding happens before the thread starts, so port_ is known when the constructor returns
        // and the thread never writes it.
        port_ = s_.bind_to_any_port("127.0.0.1");
        t_ = std::thread([this] { s_.listen_after_bind(); });
        // Waits up to about two seconds for the server to be running, so that requests don't
        // arrive too early and stop() in the destructor finds a running server.
        for (int i = 0; i < 2000 && !s_.is_running(); ++i) std::this_thread::sleep_for(1ms);
    }
    ~Server() {
        // The held handlers must be released first: otherwise join would wait for them until their
        // 10 s limit ran out.
        Release();
        s_.stop();
        t_.join();
    }
    void Release() {
        std::lock_guard<std::mutex> lock(m_);
        released_ = true;
        cv_.notify_all();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    std::atomic<int> held_{0};
    std::atomic<int> answered_{0};

private:
    httplib::Server s_;
    int port_ = -1;
    std::thread t_;
    std::mutex m_;
    std::condition_variable cv_;
    bool released_ = false;
};

HttpRequest Post(const std::string& url, std::string body = {}) {
    HttpRequest r;
    r.url = url;
    r.body = std::move(body);
    return r;
}

// Finds a port on which connections are refused. The port is left at 0, so the system picks a free
// one on bind; getsockname reads it back, and after close nothing listens there.
int RefusingPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

}  // namespace

class HttpClientTest : public ::testing::Test {
protected:
    // The order of the members matters. They are destroyed in reverse, so the client goes first,
    // while the queue it posts to and the server it talks to still exist.
    Server server_;
    Queue queue_;
    HttpClient client_{queue_.Poster()};
};

TEST_F(HttpClientTest, SendsBodyAndHeadersAndCallsBackOnTheDrainingThread) {
    // The length is given because the body contains a NUL: 3 + 1 + 3 = 7 bytes. The echo adds
    // "|yes", which makes the 11 expected below.
    HttpRequest r = Post(server_.Url("/echo"), std::string("bin\0ary", 7));
    r.headers.emplace_back("X-Test", "yes");
    std::vector<HttpResponse> got;
    std::thread::id cbThread;
    client_.Send(r, [&](const HttpResponse& resp) {
        got.push_back(resp);
        cbThread = std::this_thread::get_id();
    });
    ASSERT_TRUE(queue_.DrainUntil([&] { return !got.empty(); }));
    // The client does its work elsewhere, but the callback must run on the thread that drains the
    // queue.
    EXPECT_EQ(cbThread, std::this_thread::get_id());
    EXPECT_EQ(got[0].result, HttpResult::Success);
    EXPECT_EQ(got[0].statusCode, 200);
    EXPECT_EQ(got[0].body, std::string("bin\0ary|yes", 11));
    EXPECT_EQ(client_.Pending(), 0u);
}

TEST_F(HttpClientTest, ClassifiesFailures) {
    // Each request has its own slot because the three may complete in any order. The counter needs
    // no lock, as the callbacks run on this thread.
    std::vector<HttpResponse> got(3);
    int n = 0;
    client_.Send(Post(server_.Url("/fail")), [&](const HttpResponse& r) { got[0] = r, ++n; });
    client_.Send(Post("http://127.0.0.1:" + std::to_string(RefusingPort()) + "/x"),
                 [&](const HttpResponse& r) { got[1] = r, ++n; });
    HttpRequest big = Post(server_.Url("/big"));
    // The answer is 64 KiB against a limit of 1 KiB. The status had already arrived by then, so
    // the result is a data error with status 200, whereas a refused connection has status 0.
    big.maxResponseBytes = 1024;
    client_.Send(big, [&](const HttpResponse& r) { got[2] = r, ++n; });
    ASSERT_TRUE(queue_.DrainUntil([&] { return n == 3; }));
    EXPECT_EQ(got[0].result, HttpResult::ProtocolError);
    EXPECT_EQ(got[0].statusCode, 503);
    EXPECT_EQ(got[1].result, HttpResult::ConnectionError);
    EXPECT_EQ(got[1].statusCode, 0);
    EXPECT_FALSE(got[1].error.empty());
    EXPECT_EQ(got[2].result, HttpResult::DataProcessingError);
    EXPECT_EQ(got[2].statusCode, 200);
}

TEST_F(HttpClientTest, CancelledRequestNeverCallsBackEvenWhenTheAnswerArrives) {
    int calls = 0;
    const auto id = client_.Send(Post(server_.Url("/hold")), [&](const HttpResponse&) { ++calls; });
    // Cancelling waits until the server has the request, so this covers one that is truly in
    // flight and not one that was never sent.
    ASSERT_TRUE(queue_.DrainUntil([&] { return server_.held_.load() == 1; }));
    EXPECT_TRUE(client_.Cancel(id));
    // Cancel reports whether there was still something to cancel, so a repeated one returns false.
    EXPECT_FALSE(client_.Cancel(id));
    server_.Release();
    ASSERT_TRUE(queue_.DrainUntil([&] { return server_.answered_.load() == 1; }));
    // Gives the response time to reach the client, since answered_ goes up before it is sent. The
    // drain that follows would run a callback that had wrongly been queued.
    std::this_thread::sleep_for(20ms);
    queue_.Drain();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(client_.Pending(), 0u);
}

TEST_F(HttpClientTest, CancelAfterTheCompletionWasQueuedStillWins) {
    int calls = 0;
    const auto id = client_.Send(Post(server_.Url("/echo"), "x"), [&](const HttpResponse&) { ++calls; });
    // Wait until the completion sits in the queue, undrained.
    const auto end = std::chrono::steady_clock::now() + 5s;
    while (queue_.Size() == 0 && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(1ms);
    // The finished request is already in the queue, yet it can still be cancelled. Whether to call
    // back must therefore be decided when the queued function runs, not when it is posted.
    EXPECT_TRUE(client_.Cancel(id));
    queue_.Drain();
    EXPECT_EQ(calls, 0);
}

TEST_F(HttpClientTest, ClientGoneBeforeItsQueuedCompletionsRun) {
    int calls = 0;
    {
        HttpClient local(queue_.Poster());
        local.Send(Post(server_.Url("/echo"), "x"), [&](const HttpResponse&) { ++calls; });
        local.Send(Post(server_.Url("/hold")), [&](const HttpResponse&) { ++calls; });
        const auto end = std::chrono::steady_clock::now() + 5s;
        // Waits until one request has its completion queued and the other is held by the server,
        // so the client is destroyed with both kinds outstanding.
        while ((queue_.Size() == 0 || server_.held_.load() == 0) && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(1ms);
    }
    // The queued function now runs after its client is gone. It must notice this without touching
    // the destroyed client, and must not call back.
    queue_.Drain();
    EXPECT_EQ(calls, 0);
}

TEST_F(HttpClientTest, ManyParallelRequestsEachCompleteOnce) {
    constexpr int kCount = 40;
    // Both vectors get their full size before the first request, so a callback can write to its
    // own slot by index.
    std::vector<int> calls(kCount, 0);
    std::vector<std::string> bodies(kCount);
    for (int i = 0; i < kCount; ++i)
        client_.Send(Post(server_.Url("/echo"), std::to_string(i)), [&, i](const HttpResponse& r) {
            ++calls[i];
            bodies[i] = r.body;
        });
    int done = 0;
    ASSERT_TRUE(queue_.DrainUntil(
        [&] {
            // Recounted from zero on each check, because the condition runs many times. A request
            // that completed twice would raise the total, and the check for exactly one per slot
            // below would then fail.
            done = 0;
            for (int c : calls) done += c;
            return done >= kCount;
        },
        10s));
    for (int i = 0; i < kCount; ++i) {
        EXPECT_EQ(calls[i], 1) << i;
        // No X-Test header is sent, so nothing follows the bar: request 7 gets "7|". A body in the
        // wrong slot would show that answers were mixed up between requests.
        EXPECT_EQ(bodies[i], std::to_string(i) + "|") << i;
    }
}

TEST(HttpClientMainThread, DefaultClientDeliversThroughTheMainThreadQueue) {
    Server server;
    // Clears tasks that earlier tests may have left in the shared main-thread queue, so they don't
    // run during this one.
    engine::MainThread::Drain();
    // Without a poster of its own the client uses the engine's main-thread queue, so the callback
    // runs only when this thread drains that queue in the loop below.
    HttpClient client;
    bool done = false;
    client.Send(Post(server.Url("/echo"), "m"), [&](const HttpResponse& r) { done = r.body == "m|"; });
    const auto end = std::chrono::steady_clock::now() + 5s;
    while (!done && std::chrono::steady_clock::now() < end) {
        if (engine::MainThread::Drain() == 0) std::this_thread::sleep_for(1ms);
    }
    EXPECT_TRUE(done);
}

// A reward server double on 127.0.0.1 (ephemeral port) for the module's tests and its preview host.
// It speaks the module's wire format: bodies are Base64 AES text (MMOEncrypt),
// answers are enciphered {status, error_msg, data} envelopes. A handler per
// API name chooses the reply: success data, a bad status, an HTTP error, a raw
// (malformed) body, a delay, or a hold until Release(). Held replies are let
// go after at most kMaxHold so the server always stops by itself.
#pragma once

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "reward/mmo_encrypt.h"

namespace reward_test {

class RewardServer {
public:
    struct Call {
        std::string api;        // path without the leading '/'
        std::string body;       // as received
        std::string plainJson;  // deciphered body ("" when it did not decipher)
        std::string contentType;
    };
    struct Reply {
        int httpStatus = 200;
        nlohmann::ordered_json envelope;  // enciphered unless rawBody is set
        std::optional<std::string> rawBody;
        std::chrono::milliseconds delay{0};
        bool hold = false;  // wait for Release()
    };
    using Handler = std::function<Reply(const Call&)>;

    static constexpr std::chrono::seconds kMaxHold{10};

    static Reply Ok(nlohmann::ordered_json data) {
        Reply r;
        r.envelope = {{"status", 1}, {"error_msg", ""}, {"data", std::move(data)}};
        return r;
    }
    static Reply Status(int status) {
        Reply r;
        r.envelope = {{"status", status}, {"error_msg", "refused"}, {"data", nullptr}};
        return r;
    }
    static Reply Http(int code) {
        Reply r;
        r.httpStatus = code;
        r.rawBody = "server error";
        return r;
    }
    static Reply Raw(std::string body) {
        Reply r;
        r.rawBody = std::move(body);
        return r;
    }

    RewardServer() {
        server_.new_task_queue = [] { return new httplib::ThreadPool(32); };
        server_.set_keep_alive_max_count(1);  // one exchange per connection: no idle worker threads
        server_.Post(R"(/([A-Za-z_]+))",
                     [this](const httplib::Request& req, httplib::Response& res) { Serve(req, res); });
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) throw std::runtime_error("reward server double: cannot bind 127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        for (int i = 0; i < 2000 && !server_.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~RewardServer() {
        Release();
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }
    RewardServer(const RewardServer&) = delete;
    RewardServer& operator=(const RewardServer&) = delete;

    int port() const { return port_; }
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

    void On(const std::string& api, Handler h) {
        std::lock_guard<std::mutex> lock(mutex_);
        handlers_[api] = std::move(h);
    }
    void OnAny(Handler h) {
        std::lock_guard<std::mutex> lock(mutex_);
        fallback_ = std::move(h);
    }

    void Release() {
        std::lock_guard<std::mutex> lock(mutex_);
        released_ = true;
        cv_.notify_all();
    }

    std::vector<Call> Calls() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return calls_;
    }
    // Replies fully handled (written back to the connection).
    int Answered() const { return answered_.load(); }

    // Waits (bounded) until `n` replies were handed back.
    bool WaitAnswered(int n, std::chrono::milliseconds limit = std::chrono::seconds(5)) const {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (answered_.load() < n) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

private:
    void Serve(const httplib::Request& req, httplib::Response& res) {
        Call call;
        call.api = req.matches.size() > 1 ? std::string(req.matches[1]) : std::string();
        call.body = req.body;
        call.contentType = req.get_header_value("Content-Type");
        try {
            call.plainJson = reward::MMOEncrypt::AESDecrypt(req.body);
        } catch (const std::exception&) {
        }
        Handler h;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            calls_.push_back(call);
            auto it = handlers_.find(call.api);
            h = it != handlers_.end() ? it->second : fallback_;
        }
        Reply reply = h ? h(call) : Http(404);
        if (reply.delay.count() > 0) std::this_thread::sleep_for(reply.delay);
        if (reply.hold) {
            std::unique_lock<std::mutex> lock(mutex_);
            cv_.wait_for(lock, kMaxHold, [this] { return released_; });
        }
        res.status = reply.httpStatus;
        const std::string body = reply.rawBody ? *reply.rawBody : reward::MMOEncrypt::AESEncrypt(reply.envelope.dump());
        res.set_content(body, "text/plain");
        ++answered_;
    }

    httplib::Server server_;
    int port_ = -1;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    bool released_ = false;
    std::map<std::string, Handler> handlers_;
    Handler fallback_;
    std::vector<Call> calls_;
    std::atomic<int> answered_{0};
};

// Waits (bounded, real time) until `done()` holds.
template <class Pred>
bool WaitFor(Pred done, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// A port on 127.0.0.1 that refuses connections: bound once, then closed.
inline int RefusingPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    int port = -1;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    if (fd >= 0) ::close(fd);  // never listened: connections to it are refused
    return port;
}

}  // namespace reward_test

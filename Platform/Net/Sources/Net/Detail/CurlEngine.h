#pragma once

#include <curl/curl.h>

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace platform::net::detail {

// The network thread: one curl multi handle driven by one thread. Everything that touches an easy
// handle runs on this thread, posted with post().
class CurlEngine {
public:
    using Done = std::function<void(CURLcode)>;
    // The network thread's name, as the system lists it.
    static constexpr const char* kThreadName = "platform.net";

    static CurlEngine& shared();

    void post(std::function<void()> job);
    bool isCurrent() const { return std::this_thread::get_id() == thread_.get_id(); }

    // Engine thread only. `done` runs on the engine thread when the transfer ends.
    void add(CURL* easy, Done done);
    // Engine thread only; `done` is not called.
    void remove(CURL* easy);

private:
    CurlEngine();
    void loop();
    // Ends the loop and joins the thread; jobs posted afterwards never run. Runs at exit, before
    // OpenSSL's own clean-up, which would otherwise pull TLS state from under a running transfer.
    void stop();

    CURLM* multi_;
    std::mutex mutex_;
    std::deque<std::function<void()>> jobs_;
    std::unordered_map<CURL*, Done> active_;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

}  // namespace platform::net::detail

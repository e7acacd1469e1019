#include "Net/Detail/CurlEngine.h"

#include <Runtime/Diagnostics.h>

#include <cstdlib>
#include <string>

#include <pthread.h>

namespace platform::net::detail {

namespace {

// Per session (each has a connection pool of its own) and host.
constexpr long kMaximumConnectionsPerHost = 6;

}  // namespace

CurlEngine& CurlEngine::shared() {
    // Never destroyed: sessions held by statics may still post work while the process exits.
    static CurlEngine* engine = new CurlEngine();
    return *engine;
}

CurlEngine::CurlEngine() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi_ = curl_multi_init();
    curl_multi_setopt(multi_, CURLMOPT_PIPELINING, CURLPIPE_MULTIPLEX);
    curl_multi_setopt(multi_, CURLMOPT_MAX_HOST_CONNECTIONS, kMaximumConnectionsPerHost);
    thread_ = std::thread([this] { loop(); });
    // Named by its maker at once, so that it can be told apart from the threads it starts (which bear
    // its name until they name themselves).
    ::pthread_setname_np(thread_.native_handle(), kThreadName);
    // Exit handlers run in reverse order of registration, and OpenSSL registered its clean-up
    // while curl_global_init (or earlier use) set it up: this one runs first.
    std::atexit([] { shared().stop(); });
}

void CurlEngine::stop() {
    if (stopping_.exchange(true)) return;
    curl_multi_wakeup(multi_);
    if (isCurrent()) {
        thread_.detach();  // exit() called from a job: the loop ends when the job returns
    } else if (thread_.joinable()) {
        thread_.join();
    }
}

void CurlEngine::post(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    curl_multi_wakeup(multi_);
}

void CurlEngine::add(CURL* easy, Done done) {
    active_[easy] = std::move(done);
    const CURLMcode result = curl_multi_add_handle(multi_, easy);
    if (result != CURLM_OK) {
        auto callback = std::move(active_[easy]);
        active_.erase(easy);
        callback(CURLE_FAILED_INIT);
    }
}

void CurlEngine::remove(CURL* easy) {
    if (active_.erase(easy) == 0) return;
    curl_multi_remove_handle(multi_, easy);
}

void CurlEngine::loop() {
    while (!stopping_) {
        std::deque<std::function<void()>> jobs;
        {
            std::lock_guard lock(mutex_);
            jobs.swap(jobs_);
        }
        for (auto& job : jobs) {
            if (stopping_) return;
            job();
        }

        int running = 0;
        curl_multi_perform(multi_, &running);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
            if (message->msg != CURLMSG_DONE) continue;
            CURL* easy = message->easy_handle;
            const CURLcode code = message->data.result;
            auto found = active_.find(easy);
            if (found == active_.end()) continue;
            Done done = std::move(found->second);
            active_.erase(found);
            curl_multi_remove_handle(multi_, easy);
            done(code);
        }

        bool idle = false;
        {
            std::lock_guard lock(mutex_);
            idle = jobs_.empty();
        }
        if (idle && !stopping_) curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
    }
}

}  // namespace platform::net::detail

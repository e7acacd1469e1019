// Requests per second and latency percentiles of URL-session data tasks against the local backend
// over loopback TLS, next to a bare libcurl loop doing the same requests, WebSocket round trips,
// and a burst of 1,000 concurrent GETs over HTTP/2 against nghttpd (skipped when not installed).
#include "Http2FileServer.h"

#include <Backend/Server.h>
#include <Net/NetworkConnection.h>
#include <Net/URLSession.h>
#include <Runtime/DispatchQueue.h>
#include <Runtime/RunLoop.h>

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <vector>

using namespace platform;
using namespace platform::net;

namespace {

mirevan::backend::Server& backend() {
    static mirevan::backend::Server* server = [] {
        auto* created = new mirevan::backend::Server();
        created->handlers().on("GET", "status", [](const mirevan::backend::Request&) {
            return mirevan::backend::Response::json(200, R"({"status":"ok"})");
        });
        created->start();
        setenv("MIREVAN_EXTRA_CA", created->caFile().c_str(), 1);
        return created;
    }();
    return *server;
}

// Waits on the calling (benchmark) thread for one completion.
class Latch {
public:
    void open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        condition_.notify_one();
    }
    void wait() {
        std::unique_lock lock(mutex_);
        condition_.wait(lock, [&] { return open_; });
        open_ = false;
    }

private:
    std::mutex mutex_;
    std::condition_variable condition_;
    bool open_ = false;
};

void reportLatencies(benchmark::State& state, std::vector<double>& micros) {
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    state.counters["p50_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
    state.counters["requests_per_s"] =
        benchmark::Counter(static_cast<double>(micros.size()), benchmark::Counter::kIsRate);
}

template <typename Body>
void measure(benchmark::State& state, Body body) {
    std::vector<double> micros;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        body();
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    reportLatencies(state, micros);
}

void URLSessionDataTask(benchmark::State& state) {
    auto url = *URL::parse(backend().apiURL() + "status");
    auto queue = std::make_shared<DispatchQueue>("bench.net.delegate");
    auto session = URLSession::make(URLSessionConfiguration::defaultConfiguration(), queue);
    Latch latch;
    const auto connectionsBefore = backend().acceptedConnections();
    measure(state, [&] {
        session
            ->dataTask(URLRequest(url),
                       [&](URLSessionTaskResult result) {
                           if (result.error || result.data.empty()) std::abort();
                           latch.open();
                       })
            ->resume();
        latch.wait();
    });
    state.counters["connections"] = static_cast<double>(backend().acceptedConnections() - connectionsBefore);
}
BENCHMARK(URLSessionDataTask)->UseRealTime();

std::size_t collect(char* bytes, std::size_t size, std::size_t count, void* into) {
    static_cast<std::string*>(into)->append(bytes, size * count);
    return size * count;
}

void BareCurlLoop(benchmark::State& state) {
    const std::string url = backend().apiURL() + "status";
    const std::string ca = backend().caFile().string();
    CURL* easy = curl_easy_init();
    std::string body;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_CAINFO, ca.c_str());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
    measure(state, [&] {
        body.clear();
        if (curl_easy_perform(easy) != CURLE_OK || body.empty()) std::abort();
    });
    curl_easy_cleanup(easy);
}
BENCHMARK(BareCurlLoop)->UseRealTime();

// A cold burst: each iteration is a new session (no connection yet) sending 1,000 GETs at once.
void Http2BurstOf1000Gets(benchmark::State& state) {
    if (Http2FileServer::binary().empty()) {
        state.SkipWithError("nghttpd is not installed (Debian package nghttp2-server)");
        return;
    }
    const std::string extraCA = std::getenv("MIREVAN_EXTRA_CA") ? std::getenv("MIREVAN_EXTRA_CA") : "";
    Http2FileServer server;
    if (!server.waitUntilReady([](const auto& ready) { return RunLoop::main()->runUntil(ready, 10.0); })) {
        state.SkipWithError("nghttpd did not start");
        return;
    }
    server.put("status.json", R"({"status":"ok"})");
    const auto url = *URL::parse(server.url("status.json"));
    auto queue = std::make_shared<DispatchQueue>("bench.net.burst");
    constexpr int kRequests = 1000;
    std::size_t connections = 0;
    for (auto _ : state) {
        URLSessionConfiguration configuration;
        configuration.urlCache = std::shared_ptr<URLCache>();
        auto session = URLSession::make(configuration, queue);
        const std::size_t before = server.connections();
        std::mutex mutex;
        std::condition_variable allDone;
        int finished = 0;
        int failed = 0;
        for (int i = 0; i < kRequests; ++i) {
            session
                ->dataTask(URLRequest(url),
                           [&](URLSessionTaskResult result) {
                               std::lock_guard lock(mutex);
                               if (result.error) ++failed;
                               if (++finished == kRequests) allDone.notify_one();
                           })
                ->resume();
        }
        std::unique_lock lock(mutex);
        allDone.wait(lock, [&] { return finished == kRequests; });
        if (failed) state.SkipWithError("requests failed");
        connections = server.connections() - before;
    }
    state.counters["connections"] = static_cast<double>(connections);
    if (!extraCA.empty()) setenv("MIREVAN_EXTRA_CA", extraCA.c_str(), 1);
}
BENCHMARK(Http2BurstOf1000Gets)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void WebSocketRoundTrip(benchmark::State& state) {
    auto queue = std::make_shared<DispatchQueue>("bench.net.socket");
    auto connection =
        NetworkConnection::make(*URL::parse(backend().webSocketURL()), ConnectionParameters::tls());
    Latch latch;
    connection->setStateUpdateHandler([&](const ConnectionState& connectionState) {
        if (connectionState.kind == ConnectionState::Kind::ready) latch.open();
        if (connectionState.kind == ConnectionState::Kind::failed) std::abort();
    });
    connection->start(queue);
    latch.wait();
    WebSocketMetadata binary;
    binary.opcode = WebSocketOpcode::binary;
    const Data message(std::string(256, 'x'));
    measure(state, [&] {
        connection->receiveMessage([&](auto content, auto, bool, auto error) {
            if (error || !content) std::abort();
            latch.open();
        });
        connection->send(message, ContentContext{"binaryContext", {binary}}, true, nullptr);
        latch.wait();
    });
    connection->cancel();
}
BENCHMARK(WebSocketRoundTrip)->UseRealTime();

}  // namespace

// Requests per second and p50/p99 latency of the authorized API client against the local backend
// over loopback TLS, next to a bare libcurl loop doing the same GET over its own kept-alive
// connection in the same run, and WebSocket round trips per second through the socket API client.
#include <MirevanApi/ApiClientFactory.h>
#include <MirevanApi/MirevanApiRequest.h>
#include <MirevanApi/Socket/SocketApiClient.h>

#include <Backend/Server.h>
#include <Runtime/Task.h>

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

using namespace mirevan;

namespace {

mirevan::backend::Server& backend() {
    static mirevan::backend::Server* server = [] {
        mirevan::backend::ServerOptions options;
        options.recordsTraffic = false;  // thousands of requests, none looked at
        auto* created = new mirevan::backend::Server({}, options);
        created->handlers().on("GET", "status", [](const mirevan::backend::Request&) {
            return mirevan::backend::Response::json(200, R"({"status":"ok"})");
        });
        created->start();
        setenv("MIREVAN_EXTRA_CA", created->caFile().c_str(), 1);
        return created;
    }();
    return *server;
}

struct Status {
    std::string status;
    template <class C>
    void coding(C& c) {
        c("status", status);
    }
};

struct GetStatus : MirevanApiRequest<Status> {
    std::string path() const override { return "status"; }
};

struct Ping {
    std::string text;
    template <class C>
    void coding(C& c) {
        c("text", text);
    }
};

struct Echo : SocketApiRequestDefaults {
    using Payload = Ping;
    using ResponsePayload = Ping;
    static constexpr const char* eventName = "echo";
    Payload payload;
};

class Identity final : public SocketApiUserIdentity {
public:
    std::string deviceId() const override { return "bench-device"; }
    std::string userId() const override { return "bench-user"; }
    platform::Task<std::optional<std::string>> authToken() const override { co_return std::string("token"); }
};

double percentile(std::vector<double> samples, double p) {
    if (samples.empty()) return 0;
    std::sort(samples.begin(), samples.end());
    return samples[static_cast<std::size_t>(p * static_cast<double>(samples.size() - 1))];
}

void BM_ApiClientRequests(benchmark::State& state) {
    auto& server = backend();
    ApiClientFactory factory(MirevanApiEnvironment("127.0.0.1:" + std::to_string(server.port())),
                             "bench-device", {}, std::string("bench-prefix"));
    auto client = factory.makeAuthorizedClient(
        {"bench-user",
         []() -> platform::Task<std::optional<std::string>> { co_return std::string("token"); }},
        [] {});
    std::vector<double> latencies;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto status = platform::blockingWait(client->send(GetStatus{}));
        benchmark::DoNotOptimize(status);
        latencies.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["p50_us"] = percentile(latencies, 0.50);
    state.counters["p99_us"] = percentile(latencies, 0.99);
}
BENCHMARK(BM_ApiClientRequests)->Iterations(2000)->UseRealTime();

std::size_t collect(char* bytes, std::size_t size, std::size_t count, void* into) {
    static_cast<std::string*>(into)->append(bytes, size * count);
    return size * count;
}

// What the API client is measured against: one easy handle, one connection, nothing else.
void BM_BareCurlRequests(benchmark::State& state) {
    auto& server = backend();
    const std::string url = server.apiURL() + "status";
    const std::string ca = server.caFile().string();
    CURL* easy = curl_easy_init();
    std::string body;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_CAINFO, ca.c_str());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
    std::vector<double> latencies;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        body.clear();
        if (curl_easy_perform(easy) != CURLE_OK || body.empty()) std::abort();
        latencies.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    curl_easy_cleanup(easy);
    state.SetItemsProcessed(state.iterations());
    state.counters["p50_us"] = percentile(latencies, 0.50);
    state.counters["p99_us"] = percentile(latencies, 0.99);
}
BENCHMARK(BM_BareCurlRequests)->Iterations(2000)->UseRealTime();

void BM_SocketRoundTrips(benchmark::State& state) {
    auto& server = backend();
    server.setWebSocketHandler(
        [](mirevan::backend::WebSocketPeer& peer, const mirevan::backend::WebSocketMessage& message) {
            // The envelope's token answers the request: send the frame back as it came.
            peer.send(message);
        });
    auto client =
        SocketApiClient::make(*platform::URL::parse(server.webSocketURL()), std::make_shared<Identity>());
    client->connect();
    std::vector<double> latencies;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto answer = platform::blockingWait(client->sendRequest(Echo{{}, {"ping"}}));
        benchmark::DoNotOptimize(answer);
        latencies.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    client->disconnect();
    state.SetItemsProcessed(state.iterations());
    state.counters["p50_us"] = percentile(latencies, 0.50);
    state.counters["p99_us"] = percentile(latencies, 0.99);
}
BENCHMARK(BM_SocketRoundTrips)->Iterations(2000)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

// The whole road of a chat message on loopback TLS: a text from MessageSender is stored, the
// postman sends it over the socket to the local backend, the bot's reply comes back as a "message"
// event, is stored, and reaches an observer of the chat's bot messages as a change notification.
// Measured: messages per second with many on the road at once, and the latency of one round trip
// (p50 and p99), next to a bare WebSocket echo from the same backend program over loopback TLS in
// the same run: what the road's round trip is compared with. Runs on the real clock.
#include <Mirevan/Model/Entities/QZChatEntity.h>
#include <Mirevan/Model/Entities/QZMessageEntity.h>
#include <Mirevan/Tests/MessageRoadServices.h>

#include <BackendTesting/TestServiceKeys.h>

#include <Backend/ChatBackend.h>
#include <Backend/Server.h>
#include <Net/NetworkConnection.h>
#include <ObjectStore/DatabaseInstance.h>
#include <Runtime/Clock.h>
#include <Runtime/DispatchQueue.h>
#include <Runtime/RunLoop.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace db = platform::db;
using namespace mirevan;

namespace {

// Generous: a stuck road fails the benchmark instead of hanging it.
constexpr double kTimeLimit = 30;

void waitFor(const std::function<bool()>& done, const char* what) {
    if (!platform::RunLoop::main()->runUntil(done, kTimeLimit))
        throw std::runtime_error(std::string("timed out: ") + what);
}

// A backend that keeps no copy of what it receives: the road sends thousands of frames here.
backend::ServerOptions quietServer() {
    backend::ServerOptions options;
    options.recordsTraffic = false;
    return options;
}

// The local backend with one signed-up user and the app's services wired as the app wires them; the
// user signs in and the session starts (handshake, bot, profile and chat) before anything is measured.
class Road {
public:
    Road() : server_({}, quietServer()), chat_(server_, TestServiceKeys::backendOptions()) {
        TestServiceKeys::install();
        server_.start();
        setenv("MIREVAN_EXTRA_CA", server_.caFile().c_str(), 1);
        account_ = chat_.addUser("Alex");
        services_.emplace(
            MessageRoadServices::Endpoints{[this] { return platform::URL::parse(server_.webSocketURL()); },
                                           [this] { return *platform::URL::parse(server_.apiURL()); }});
        services_->signInAs(account_.userId, account_.authToken);
        waitFor([&] { return services_->session->state() == QZSessionState::started; }, "the session");

        auto database = db::DatabaseInstance::defaultInstance();
        database->refresh();
        auto myChat = database->objects<QZChatEntity>().first();
        if (!myChat) throw std::runtime_error("no chat after the session started");
        sender_ = services_->makeSender(myChat->id, account_.userId, account_.botId);
        replies_ =
            database->objects<QZMessageEntity>()
                .where("parentChatId = %@ AND authorship = %@", myChat->id, QZMessageEntity::authorshipBot)
                .observe(
                    [this](const auto& results, const db::CollectionChange&) { replied_ = results.count(); });
        platform::RunLoop::main()->runUntilIdle();
    }
    ~Road() {
        replies_ = {};
        sender_.reset();
        services_->syncService.reset();
        services_->postman.reset();
        services_->session.reset();
        services_->socketClient->disconnect();
        services_->socketClient.reset();
        platform::RunLoop::main()->runUntilIdle();
        services_.reset();
        unsetenv("MIREVAN_EXTRA_CA");
    }

    // Sends `count` texts and waits until the bot's reply to each is stored and notified.
    void roundTrips(int count) {
        const auto expected = replied_ + static_cast<std::size_t>(count);
        for (int n = 0; n < count; ++n)
            sender_->sendText("Message " + std::to_string(sent_++) + " on the road");
        waitFor([&] { return replied_ >= expected; }, "the bot's replies");
    }

private:
    backend::Server server_;
    backend::ChatBackend chat_;
    backend::ChatAccount account_;
    std::optional<MessageRoadServices> services_;  // made once the server runs and its CA is trusted
    std::unique_ptr<Chat::MessageSender> sender_;
    db::NotificationToken replies_;
    std::size_t replied_ = 0;
    int sent_ = 0;
};

void reportPercentiles(benchmark::State& state, std::vector<double>& micros) {
    std::sort(micros.begin(), micros.end());
    state.counters["p50_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
}

// Messages per second with `range(0)` of them on the road at once.
void BM_MessageRoadThroughput(benchmark::State& state) {
    Road road;
    const int batch = static_cast<int>(state.range(0));
    for (auto _ : state) road.roundTrips(batch);
    state.counters["messages_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * batch), benchmark::Counter::kIsRate);
}

// One message at a time: from the send to the notification of the bot's stored reply.
void BM_MessageRoadRoundTrip(benchmark::State& state) {
    Road road;
    road.roundTrips(1);  // the first send pays for the connection's warm-up
    const auto clock = platform::Clock::shared();
    std::vector<double> micros;
    for (auto _ : state) {
        const double start = clock->uptime();
        road.roundTrips(1);
        const double elapsed = clock->uptime() - start;
        state.SetIterationTime(elapsed);
        micros.push_back(elapsed * 1e6);
    }
    reportPercentiles(state, micros);
}

// A 256-byte frame sent and echoed on a WebSocket of its own: the floor under the road's round trip.
void BM_BareWebSocketEcho(benchmark::State& state) {
    namespace net = platform::net;
    backend::Server server({}, quietServer());  // echoes every frame
    server.start();
    setenv("MIREVAN_EXTRA_CA", server.caFile().c_str(), 1);
    auto queue = std::make_shared<platform::DispatchQueue>("bench.road.echo");
    auto connection = net::NetworkConnection::make(*platform::URL::parse(server.webSocketURL()),
                                                   net::ConnectionParameters::tls());
    // Read on the main thread; the socket's handlers may outlive this function.
    struct Flags {
        bool ready = false;
        bool failed = false;
        bool echoed = false;
    };
    auto flags = std::make_shared<Flags>();
    connection->setStateUpdateHandler([flags](const net::ConnectionState& connectionState) {
        platform::DispatchQueue::main()->async([flags, kind = connectionState.kind] {
            flags->ready = flags->ready || kind == net::ConnectionState::Kind::ready;
            flags->failed = flags->failed || kind == net::ConnectionState::Kind::failed;
        });
    });
    connection->start(queue);
    waitFor([&] { return flags->ready || flags->failed; }, "the echo socket");
    if (flags->failed) throw std::runtime_error("the echo socket failed");
    net::WebSocketMetadata binary;
    binary.opcode = net::WebSocketOpcode::binary;
    const platform::Data message(std::string(256, 'x'));
    const auto clock = platform::Clock::shared();
    std::vector<double> micros;
    for (auto _ : state) {
        flags->echoed = false;
        const double start = clock->uptime();
        connection->receiveMessage([flags](auto content, auto, bool, auto error) {
            if (error || !content) std::abort();
            platform::DispatchQueue::main()->async([flags] { flags->echoed = true; });
        });
        connection->send(message, net::ContentContext{"binaryContext", {binary}}, true, nullptr);
        waitFor([&] { return flags->echoed; }, "the echo");
        const double elapsed = clock->uptime() - start;
        state.SetIterationTime(elapsed);
        micros.push_back(elapsed * 1e6);
    }
    connection->cancel();
    platform::RunLoop::main()->runUntilIdle();
    unsetenv("MIREVAN_EXTRA_CA");
    reportPercentiles(state, micros);
}

}  // namespace

BENCHMARK(BM_BareWebSocketEcho)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MessageRoadThroughput)->Arg(1)->Arg(20)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MessageRoadRoundTrip)->UseManualTime()->Unit(benchmark::kMicrosecond);

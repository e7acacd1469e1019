// The whole road of a chat message on loopback TLS: a text from MessageSender is stored, the
// postman sends it over the socket to the local backend, the bot's reply comes back as a "message"
// event, is stored, and reaches an observer of the chat's bot messages as a change notification.
// Measured: messages per second with many on the road at once, and the latency of one round trip
// (p50 and p99). Runs on the real clock.
#include "Mirevan/Services/Sync/Sending Message/QZMessagePersistence.h"
#include "Mirevan/Services/Sync/Sending Message/QZPostmanService.h"
#include <Mirevan/Model/Entities/QZMessageEntity.h>
#include <Mirevan/Model/Entities/QZUserProfileEntity.h>
#include <Mirevan/Networking/Socket/QZSocketClient.h>
#include <Mirevan/Services/Chat/MessageSender.h>
#include <Mirevan/Services/DatabaseStorage/QZEntityStorageService.h>
#include <Mirevan/Services/Session/QZSettingsService.h>

#include <Backend/ChatBackend.h>
#include <Backend/Server.h>
#include <CoreTesting/TemporaryHome.h>
#include <ObjectStore/DatabaseInstance.h>
#include <Runtime/Clock.h>
#include <Runtime/RunLoop.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace db = platform::db;
using namespace mirevan;

namespace {

// Generous: a stuck road fails the benchmark instead of hanging it.
constexpr double kTimeLimit = 30;

void waitFor(const std::function<bool()>& done, const char* what) {
    if (!platform::RunLoop::main()->runUntil(done, kTimeLimit)) throw std::runtime_error(std::string("timed out: ") + what);
}

// The local backend with one signed-up user, a sandbox with a fresh default database, and the app's
// side of the road: socket client, persistence, postman and sender. The session counts as started
// once the socket is open: its handshake is not part of what is measured.
class Road {
public:
    Road() : chat_(server_) {
        server_.start();
        account_ = chat_.addUser("Alex");
        setenv("MIREVAN_EXTRA_CA", server_.caFile().c_str(), 1);
        const auto documents = home_.path() / "Documents";
        std::filesystem::create_directories(documents);
        configureDefaultDatabase(documents);
        storage_ = std::make_shared<QZEntityStorageService>();
        auto profile = std::make_shared<QZUserProfileEntity>();
        profile->id = account_.userId;
        bool stored = false;
        storage_->write([profile](db::DatabaseInstance& d) { d.add(profile, db::UpdatePolicy::update); })
            .startWithCompleted([&] { stored = true; });
        waitFor([&] { return stored; }, "the profile");

        socket_ = QZSocketClient::make({[userId = account_.userId] { return userId; },
                                        [token = account_.authToken] { return token; },
                                        [] { return std::string("bench-device"); },
                                        [url = server_.webSocketURL()] { return platform::URL::parse(url); },
                                        {}});
        socket_->setSession({.isStarted = [] { return true; }, .logout = [] {}});
        persistence_ = std::make_shared<QZMessagePersistence>(storage_);
        postman_ = std::make_shared<QZPostmanService>(socket_, persistence_, storage_);
        postman_->wakeUp();
        sender_ = std::make_unique<Chat::MessageSender>(QZMessageLaunchpad::launchpadForChatId(account_.chatId, account_.userId),
                                                       persistence_, std::make_shared<QZSettingsService>(), account_.botId);
        socket_->connect();
        waitFor([&] { return socket_->state() == QZSocketClientState::connected; }, "the socket");
        socket_->sessionStateDidChange(true);

        auto database = db::DatabaseInstance::defaultInstance();
        replies_ = database->objects<QZMessageEntity>()
                       .where("parentChatId = %@ AND authorship = %@", account_.chatId, QZMessageEntity::authorshipBot)
                       .observe([this](const auto& results, const db::CollectionChange&) { replied_ = results.count(); });
        platform::RunLoop::main()->runUntilIdle();
    }
    ~Road() {
        replies_ = {};
        sender_.reset();
        postman_.reset();
        socket_->disconnect();
        socket_.reset();
        platform::RunLoop::main()->runUntilIdle();
        storage_.reset();
        unsetenv("MIREVAN_EXTRA_CA");
    }

    // Sends `count` texts and waits until the bot's reply to each is stored and notified.
    void roundTrips(int count) {
        const auto expected = replied_ + static_cast<std::size_t>(count);
        for (int n = 0; n < count; ++n) sender_->sendText("Message " + std::to_string(sent_++) + " on the road");
        waitFor([&] { return replied_ >= expected; }, "the bot's replies");
    }

private:
    platform::TemporaryHome home_;
    backend::Server server_;
    backend::ChatBackend chat_;
    backend::ChatAccount account_;
    std::shared_ptr<QZEntityStorageService> storage_;
    std::shared_ptr<QZSocketClient> socket_;
    std::shared_ptr<QZMessagePersistence> persistence_;
    std::shared_ptr<QZPostmanService> postman_;
    std::unique_ptr<Chat::MessageSender> sender_;
    db::NotificationToken replies_;
    std::size_t replied_ = 0;
    int sent_ = 0;
};

// Messages per second with `range(0)` of them on the road at once.
void BM_MessageRoadThroughput(benchmark::State& state) {
    Road road;
    const int batch = static_cast<int>(state.range(0));
    for (auto _ : state) road.roundTrips(batch);
    state.counters["messages_per_s"] = benchmark::Counter(static_cast<double>(state.iterations() * batch), benchmark::Counter::kIsRate);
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
    std::sort(micros.begin(), micros.end());
    state.counters["p50_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
}

}  // namespace

BENCHMARK(BM_MessageRoadThroughput)->Arg(1)->Arg(20)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MessageRoadRoundTrip)->UseManualTime()->Unit(benchmark::kMicrosecond);

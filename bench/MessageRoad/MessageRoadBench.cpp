// The whole road of a chat message on loopback TLS: a text from MessageSender is stored, the
// postman sends it over the socket to the local backend, the bot's reply comes back as a "message"
// event, is stored, and reaches an observer of the chat's bot messages as a change notification.
// Measured: messages per second with many on the road at once, and the latency of one round trip
// (p50 and p99). Runs on the real clock.
#include "Mirevan/Services/Sync/Sending Message/QZPostmanService.h"
#include <KeyValueStorage/KeychainStorage.h>
#include <KeyValueStorage/KeychaingStorage.h>
#include <Mirevan/Model/Entities/QZChatEntity.h>
#include <Mirevan/Model/Entities/QZMessageEntity.h>
#include <Mirevan/Networking/QZHTTPClient.h>
#include <Mirevan/Networking/Socket/QZSocketClient.h>
#include <Mirevan/Networking/Socket/QZSyncService.h>
#include <Mirevan/Services/Chat/MessageSender.h>
#include <Mirevan/Services/Chat/QZBotOperationsService.h>
#include <Mirevan/Services/Chat/QZChatOperationsService.h>
#include <Mirevan/Services/DatabaseStorage/QZEntityStorageService.h>
#include <Mirevan/Services/Entities/QZPersistenceService.h>
#include <Mirevan/Services/Session/DeviceIdentityService.h>
#include <Mirevan/Services/Session/QZIdentityService.h>
#include <Mirevan/Services/Session/QZSessionService.h>
#include <Mirevan/Services/Session/QZSettingsService.h>

#include <Backend/ChatBackend.h>
#include <Backend/Server.h>
#include <Core/NotificationCenter.h>
#include <CoreTesting/TemporaryHome.h>
#include <ObjectStore/DatabaseInstance.h>
#include <Reactive/MutableProperty.h>
#include <Runtime/Clock.h>
#include <Runtime/RunLoop.h>
#include <Security/KeychainStore.h>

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

// The local backend with one signed-up user, a sandbox with a fresh default database, and the
// app's services wired as the app wires them; the user signs in and the session starts (handshake,
// bot, profile and chat) before anything is measured.
class Road {
public:
    Road() : chat_(server_, {kTokenPrefix, {}, {}}) {
        server_.start();
        setenv("MIREVAN_EXTRA_CA", server_.caFile().c_str(), 1);
        account_ = chat_.addUser("Alex");
        configureDefaultDatabase(home_.path() / "Documents");
        storage_ = std::make_shared<QZEntityStorageService>();
        auto keychainStore = std::make_shared<platform::security::KeychainStore>(
            platform::security::KeychainLocation{home_.path() / "Keychains", home_.path() / "keychain-key"});
        auto keychain = std::make_shared<KeychainStorage>(
            std::make_shared<KeychaingStorage>("app.secure", std::make_shared<StorageChangesObserver>(), keychainStore));
        settings_ = std::make_shared<QZSettingsService>();
        identity_ = std::make_shared<QZIdentityService>(keychain, settings_);
        settings_->setIdentity(identity_);
        identity_->wakeUp();
        auto deviceIds = std::make_shared<DeviceIdentityService>(keychain);

        auto userId = [this] { return identity_->userId().value_or(""); };
        auto authToken = [this] { return identity_->authToken().value_or(""); };
        auto deviceId = [deviceIds] { return deviceIds->deviceId(); };
        socket_ = QZSocketClient::make({userId, authToken, deviceId,
                                        [url = server_.webSocketURL()] { return platform::URL::parse(url); }, {}});

        QZHTTPClient::Dependencies rest;
        rest.session = {userId, authToken, deviceId, [this] { session_->innerLogout(); }, nullptr, std::string()};
        rest.baseURL = [url = server_.apiURL()] { return *platform::URL::parse(url); };
        rest.unityContentVersion = [] { return std::string("7"); };
        auto httpClient = std::make_shared<QZHTTPClient>(rest);

        persistence_ = std::make_shared<QZPersistenceService>(storage_);
        QZSessionService::Dependencies dependencies;
        dependencies.socketClient = socket_;
        dependencies.identity = identity_;
        dependencies.deviceIdService = deviceIds;
        dependencies.settings = settings_;
        dependencies.httpClient = httpClient;
        dependencies.persistence = persistence_;
        dependencies.chatOperations = std::make_shared<QZChatOperationsService>(httpClient, storage_);
        dependencies.botOperations = std::make_shared<QZBotOperationsService>(httpClient, persistence_, [] { return std::string("7"); });
        dependencies.securityTokenPrefix = kTokenPrefix;
        dependencies.unityContentVersion = [] { return std::string("7"); };
        session_ = std::make_shared<QZSessionService>(dependencies);
        session_->start();

        postman_ = std::make_shared<QZPostmanService>(socket_, persistence_, storage_);
        persistence_->setQueryMessageSend([weak = std::weak_ptr(postman_)] {
            if (auto postman = weak.lock()) postman->queryMessageSend();
        });
        postman_->wakeUp();

        QZSyncServiceInputs inputs;
        inputs.reachability = reachable_.producer();
        inputs.userId = identity_->userIdProducer();
        inputs.sessionStarted = session_->stateProducer().map([](QZSessionState state) { return state == QZSessionState::started; });
        inputs.isApplicationActive = [] { return true; };
        inputs.noReconnect = [this] { return session_->noReconnect; };
        sync_ = QZSyncService::make(socket_, inputs);

        identity_->setUser(UserAuthenticationData{Identifier<User>(account_.userId), UserAuthenticationData::Token{}, account_.authToken});
        platform::NotificationCenter::defaultCenter().post(std::string(kQZApplicationDidBecomeActiveNotification));
        waitFor([&] { return session_->state() == QZSessionState::started; }, "the session");

        auto database = db::DatabaseInstance::defaultInstance();
        database->refresh();
        auto myChat = database->objects<QZChatEntity>().first();
        if (!myChat) throw std::runtime_error("no chat after the session started");
        sender_ = std::make_unique<Chat::MessageSender>(QZMessageLaunchpad::launchpadForChatId(myChat->id, account_.userId),
                                                       persistence_, settings_, account_.botId);
        replies_ = database->objects<QZMessageEntity>()
                       .where("parentChatId = %@ AND authorship = %@", myChat->id, QZMessageEntity::authorshipBot)
                       .observe([this](const auto& results, const db::CollectionChange&) { replied_ = results.count(); });
        platform::RunLoop::main()->runUntilIdle();
    }
    ~Road() {
        replies_ = {};
        sender_.reset();
        sync_.reset();
        postman_.reset();
        session_.reset();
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
    // Shared with the backend, which checks the session handshake's token.
    static constexpr const char* kTokenPrefix = "3f9a0c52e7b14d68a0f1c2e3d4b5a6978c1d2e3f4a5b6c7d8e9f0a1b2c3d4e5f";

    platform::TemporaryHome home_;
    backend::Server server_;
    backend::ChatBackend chat_;
    backend::ChatAccount account_;
    platform::MutableProperty<bool> reachable_{true};
    std::shared_ptr<QZEntityStorageService> storage_;
    std::shared_ptr<QZSettingsService> settings_;
    std::shared_ptr<QZIdentityService> identity_;
    std::shared_ptr<QZSocketClient> socket_;
    std::shared_ptr<QZPersistenceService> persistence_;
    std::shared_ptr<QZSessionService> session_;
    std::shared_ptr<QZPostmanService> postman_;
    std::shared_ptr<QZSyncService> sync_;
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

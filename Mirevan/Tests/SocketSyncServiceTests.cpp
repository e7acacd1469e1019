#include <BackendTesting/BackendFixture.h>

#include <Backend/ChatBackend.h>
#include <Mirevan/Networking/Socket/QZSyncService.h>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

using namespace mirevan;

namespace {

class SocketSyncServiceTests : public BackendFixture {
protected:
    SocketSyncServiceTests() : chat(server) {
        account = chat.addUser("Alex");
        client = QZSocketClient::make({[this] { return userId.value().value_or(""); },
                                       [this] { return account.authToken; },
                                       [] { return std::string("device-1"); },
                                       [this] { return platform::URL::parse(server.webSocketURL()); },
                                       {}});
        QZSyncServiceInputs inputs;
        inputs.reachability = platform::SignalProducer<bool, platform::Never>(reachable.signal());
        inputs.userId = userId.producer();
        inputs.connectionForbidden = forbidden.producer();
        inputs.sessionStarted = sessionStarted.producer();
        inputs.isApplicationActive = [this] { return active; };
        inputs.noReconnect = [this] { return noReconnect; };
        inputs.beginBackgroundTask = [this](std::function<void()> expiration) {
            expireBackgroundTime = std::move(expiration);
            return 7;
        };
        inputs.endBackgroundTask = [this](int task) { endedTask = task; };
        service = QZSyncService::make(client, inputs);
    }

    static void post(std::string_view name) {
        platform::NotificationCenter::defaultCenter().post(std::string(name));
    }
    void becomeActive() {
        active = true;
        post(kQZApplicationDidBecomeActiveNotification);
    }
    bool waitForSocket(QZSocketClientState state) {
        return waitFor([&] { return client->state() == state; });
    }

    backend::ChatBackend chat;
    backend::ChatAccount account;
    platform::MutableProperty<bool> reachable{false};
    platform::MutableProperty<std::optional<std::string>> userId{std::nullopt};
    platform::MutableProperty<bool> forbidden{false};
    platform::MutableProperty<bool> sessionStarted{false};
    bool active = false;
    bool noReconnect = false;
    std::function<void()> expireBackgroundTime;
    int endedTask = 0;
    std::shared_ptr<QZSocketClient> client;
    std::shared_ptr<QZSyncService> service;
};

TEST_F(SocketSyncServiceTests, connectsOnceTheNetworkTheApplicationAndAUserAreThere) {
    userId.setValue(account.userId);
    active = true;
    reachable.setValue(true);
    platform::RunLoop::main()->runUntilIdle();
    EXPECT_EQ(client->state(),
              QZSocketClientState::disconnected);  // the application state has not been reported yet

    becomeActive();
    EXPECT_EQ(service->syncState(), QZSyncState::connecting);
    ASSERT_TRUE(waitForSocket(QZSocketClientState::connected));
    EXPECT_EQ(service->syncState(), QZSyncState::connecting);  // an open socket is not yet a session

    sessionStarted.setValue(true);
    EXPECT_EQ(service->syncState(), QZSyncState::connected);
}

TEST_F(SocketSyncServiceTests, aUserOrABanDecidesWhetherTheSocketMayStayOpen) {
    reachable.setValue(true);
    becomeActive();
    platform::RunLoop::main()->runUntilIdle();
    EXPECT_EQ(client->state(), QZSocketClientState::disconnected);

    userId.setValue(account.userId);  // sign-in
    ASSERT_TRUE(waitForSocket(QZSocketClientState::connected));

    forbidden.setValue(true);
    ASSERT_TRUE(waitForSocket(QZSocketClientState::disconnected));
    EXPECT_EQ(service->syncState(), QZSyncState::idle);
    platform::RunLoop::main()->runUntilIdle();
    EXPECT_EQ(client->state(), QZSocketClientState::disconnected);

    forbidden.setValue(false);
    ASSERT_TRUE(waitForSocket(QZSocketClientState::connected));

    userId.setValue(std::nullopt);  // logout
    ASSERT_TRUE(waitForSocket(QZSocketClientState::disconnected));
    platform::RunLoop::main()->runUntilIdle();
    EXPECT_EQ(client->state(), QZSocketClientState::disconnected);
}

TEST_F(SocketSyncServiceTests, aDroppedSocketReconnectsAfterTheGrowingDelay) {
    userId.setValue(account.userId);
    reachable.setValue(true);
    becomeActive();
    ASSERT_TRUE(waitForSocket(QZSocketClientState::connected));
    // The backend knows the connection as the user's, and can drop it, once it has answered a frame
    // (it records the frame before it handles it).
    bool answered = false;
    client->sendEvent("init", nlohmann::json::object(), [&](const QZSocketAnswer&) { answered = true; });
    ASSERT_TRUE(waitFor([&] { return answered; }));

    sessionStarted.setValue(true);
    chat.dropConnections();
    ASSERT_TRUE(waitFor([&] { return service->syncState() == QZSyncState::connecting; }));
    EXPECT_EQ(client->state(), QZSocketClientState::connecting);
    EXPECT_EQ(client->connectionDelay(), 1);
    EXPECT_EQ(server.acceptedConnections(), 1u);
    clock->advance(1);
    ASSERT_TRUE(waitForSocket(QZSocketClientState::connected));
    EXPECT_EQ(server.acceptedConnections(), 2u);
}

TEST_F(SocketSyncServiceTests, theEndOfBackgroundTimeClosesTheSocketUntilTheApplicationIsActiveAgain) {
    userId.setValue(account.userId);
    reachable.setValue(true);
    becomeActive();
    ASSERT_TRUE(waitForSocket(QZSocketClientState::connected));

    active = false;
    post(kQZApplicationDidEnterBackgroundNotification);
    platform::RunLoop::main()->runUntilIdle();
    EXPECT_EQ(client->state(), QZSocketClientState::connected);
    ASSERT_TRUE(expireBackgroundTime);
    expireBackgroundTime();
    EXPECT_EQ(endedTask, 7);
    ASSERT_TRUE(waitForSocket(QZSocketClientState::disconnected));
    platform::RunLoop::main()->runUntilIdle();
    EXPECT_EQ(client->state(), QZSocketClientState::disconnected);

    becomeActive();
    ASSERT_TRUE(waitForSocket(QZSocketClientState::connected));
}

TEST_F(SocketSyncServiceTests, theIdleTextSaysWhetherALogoutStoppedReconnecting) {
    EXPECT_EQ(service->stringFromQZSyncState(QZSyncState::idle), "Waiting for connection");
    noReconnect = true;
    EXPECT_EQ(service->stringFromQZSyncState(QZSyncState::idle), "Idling");
    EXPECT_EQ(service->stringFromQZSyncState(QZSyncState::connected), "Connected");
}

}  // namespace

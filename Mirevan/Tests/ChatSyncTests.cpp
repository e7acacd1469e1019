#include "ChatSocketFixture.h"

#include <Mirevan/Networking/QZHTTPClient.h>
#include <Mirevan/Networking/ServerAccessTracker.h>
#include <Mirevan/Networking/Socket/QZSyncService.h>
#include <Mirevan/Services/Entities/QZPersistenceService.h>
#include <Mirevan/Services/Sync/QZChatSyncService.h>

#include <Analytics/Analytics.h>
#include <Analytics/AnalyticsOutput.h>

using namespace mirevan;

namespace {

class ChatSyncTests : public ChatSocketFixture {
protected:
    ChatSyncTests() : ChatSocketFixture(StoreAtStart::profileAndChat) {
        QZSyncServiceInputs inputs;
        inputs.reachability = platform::SignalProducer<bool, platform::Never>::value(true);
        inputs.userId =
            platform::SignalProducer<std::optional<std::string>, platform::Never>::value(account.userId);
        inputs.sessionStarted = started.producer();
        inputs.isApplicationActive = [] { return true; };
        inputs.noReconnect = [] { return false; };
        inputs.beginBackgroundTask = [](std::function<void()>) { return 1; };
        inputs.endBackgroundTask = [](int) {};
        syncService = QZSyncService::make(client, inputs);

        QZHTTPClient::Dependencies http;
        http.session = {[this] { return account.userId; },       [this] { return account.authToken; },
                        [] { return std::string("device-1"); },  [] {},
                        std::make_shared<ServerAccessTracker>(), std::string()};
        http.baseURL = [this] { return *platform::URL::parse(server.apiURL()); };
        http.unityContentVersion = [] { return std::string("1"); };
        service = std::make_shared<QZChatSyncService>(
            QZChatSyncService::Dependencies{client, std::make_shared<QZPersistenceService>(storage),
                                            syncService, std::make_shared<QZHTTPClient>(http)});
        // The chat must come from the server.
        write([](platform::db::DatabaseInstance& database) {
            database.remove(database.objects<QZChatEntity>());
        });
    }

    void startSession() {
        sessionStarted = true;
        client->sessionStateDidChange(true);
        started.setValue(true);
    }
    // The session closes with its socket; the sync service connects again.
    void reconnect() {
        sessionStarted = false;
        client->sessionStateDidChange(false);
        started.setValue(false);
        client->disconnect();
        ASSERT_TRUE(waitFor([&] {
            return syncService->syncState() == QZSyncState::idle ||
                   syncService->syncState() == QZSyncState::connecting;
        }));
        clock->advance(client->connectionDelay());
        ASSERT_TRUE(waitFor([&] { return client->state() == QZSocketClientState::connected; }));
        startSession();
    }
    std::size_t chatFetches() const {
        std::size_t count = 0;
        for (const auto& request : server.receivedRequests())
            count += request.path.ends_with("/personal_bot_chat");
        return count;
    }
    std::shared_ptr<QZChatEntity> storedChat() const {
        return database()->object<QZChatEntity>(account.chatId);
    }

    platform::MutableProperty<bool> started{false};
    std::shared_ptr<QZSyncService> syncService;
    std::shared_ptr<QZChatSyncService> service;
};

}  // namespace

TEST_F(ChatSyncTests, theChatIsFetchedAndStoredAtEachConnectionOnly) {
    service->wakeUp();
    platform::NotificationCenter::defaultCenter().post(
        std::string(kQZApplicationDidBecomeActiveNotification));
    ASSERT_TRUE(waitFor([&] { return client->state() == QZSocketClientState::connected; }));
    clock->settle();
    EXPECT_EQ(chatFetches(), 0u) << "an open socket is not yet a connected session";

    startSession();
    ASSERT_EQ(syncService->syncState(), QZSyncState::connected);
    ASSERT_TRUE(waitFor([&] { return storedChat() != nullptr; }));
    EXPECT_EQ(chatFetches(), 1u);

    reconnect();
    ASSERT_TRUE(waitFor([&] { return chatFetches() == 2; }));
    clock->settle();
    EXPECT_EQ(chatFetches(), 2u);
}

TEST_F(ChatSyncTests, aPushedChatIsStoredWhateverTheSyncState) {
    service->wakeUp();
    client->connect();
    ASSERT_TRUE(waitFor([&] { return client->state() == QZSocketClientState::connected; }));
    sayInit();  // the session is not started: "init" goes out, nothing else
    ASSERT_NE(syncService->syncState(), QZSyncState::connected);

    chat.push(account.userId, "personal_bot_chat",
              json({{"id", account.chatId}, {"prompt_id", "p-7"}}).dump());
    ASSERT_TRUE(waitFor([&] { return storedChat() != nullptr; }));
    EXPECT_EQ(storedChat()->promptId, "p-7");
    EXPECT_EQ(chatFetches(), 0u);
}

TEST(RelationshipStatusAnalyticsTests, eachStatusIndexIsReportedByItsName) {
    struct Recorder : AnalyticsOutput {
        void track(const AnalyticsEvent& event) override { events.push_back(event); }
        void setUserProperties(const std::map<std::string, std::optional<std::string>>&) override {}
        void identify(const std::optional<std::string>&) override {}
        std::vector<AnalyticsEvent> events;
    };
    Analytics::reset();
    auto recorder = std::make_shared<Recorder>();
    Analytics::addOutput(recorder);
    const char* names[] = {"romantic", "spouse", "friend", "mentor", "sibling", "organic"};
    for (int index = 0; index < 6; ++index) logRelationshipStatusChange(index);
    Analytics::reset();

    ASSERT_EQ(recorder->events.size(), 6u);
    for (std::size_t index = 0; index < 6; ++index) {
        EXPECT_EQ(recorder->events[index].name, "Relationship status changed");
        EXPECT_EQ(recorder->events[index].properties.at("relationship status"), AnalyticsValue(names[index]));
    }
}

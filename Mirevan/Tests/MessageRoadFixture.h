#pragma once

#include <BackendTesting/BackendFixture.h>

#include "Mirevan/Services/Sync/Sending Message/QZPostmanService.h"
#include <Backend/ChatBackend.h>
#include <KeyValueStorage/KeychainStorage.h>
#include <KeyValueStorage/KeychaingStorage.h>
#include <Mirevan/Model/Entities/QZBotEntity.h>
#include <Mirevan/Model/Entities/QZChatEntity.h>
#include <Mirevan/Model/Entities/QZMessageEntity.h>
#include <Mirevan/Model/Entities/QZUserProfileEntity.h>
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

#include <Core/NotificationCenter.h>
#include <CoreTesting/TemporaryHome.h>
#include <ObjectStore/DatabaseInstance.h>
#include <Reactive/MutableProperty.h>
#include <Security/KeychainStore.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The services a message travels through, wired as the app wires them, against the local backend
// on loopback TLS, in a temporary sandbox, under the manual clock.
class MessageRoadFixture : public BackendFixture {
protected:
    static constexpr const char* kTokenPrefix = "3f9a0c52e7b14d68a0f1c2e3d4b5a6978c1d2e3f4a5b6c7d8e9f0a1b2c3d4e5f";
    // Nothing listens here: connections are refused, as when the backend is down.
    static constexpr const char* kDeadSocketURL = "wss://127.0.0.1:1/ws";

    MessageRoadFixture() : chat(server, {kTokenPrefix, {}, {}}) {}

    void SetUp() override {
        mirevan::configureDefaultDatabase(home.path() / "Documents");
        storage = std::make_shared<mirevan::QZEntityStorageService>();
        keychainStore = std::make_shared<platform::security::KeychainStore>(
            platform::security::KeychainLocation{home.path() / "Keychains", home.path() / "keychain-key"});
        keychain = std::make_shared<mirevan::KeychainStorage>(std::make_shared<mirevan::KeychaingStorage>(
            "app.secure", std::make_shared<mirevan::StorageChangesObserver>(), keychainStore));
        settings = std::make_shared<mirevan::QZSettingsService>();
        identity = std::make_shared<mirevan::QZIdentityService>(keychain, settings);
        settings->setIdentity(identity);
        identity->wakeUp();
        deviceIds = std::make_shared<mirevan::DeviceIdentityService>(keychain);
        account = chat.addUser("Alex");

        auto userId = [this] { return identity->userId().value_or(""); };
        auto authToken = [this] { return identity->authToken().value_or(""); };
        auto deviceId = [this] { return deviceIds->deviceId(); };

        socketClient = mirevan::QZSocketClient::make(
            {userId, authToken, deviceId,
             [this] { return platform::URL::parse(backendDown ? kDeadSocketURL : server.webSocketURL()); }, {}});

        mirevan::QZHTTPClient::Dependencies rest;
        rest.session = {userId, authToken, deviceId, [this] { session->innerLogout(); }, nullptr, std::string()};
        rest.baseURL = [this] { return *platform::URL::parse(server.apiURL()); };
        rest.unityContentVersion = [] { return std::string("7"); };
        httpClient = std::make_shared<mirevan::QZHTTPClient>(rest);

        persistence = std::make_shared<mirevan::QZPersistenceService>(storage);
        chatOperations = std::make_shared<mirevan::QZChatOperationsService>(httpClient, storage);
        botOperations = std::make_shared<mirevan::QZBotOperationsService>(httpClient, persistence,
                                                                          [] { return std::string("7"); });

        mirevan::QZSessionService::Dependencies dependencies;
        dependencies.socketClient = socketClient;
        dependencies.identity = identity;
        dependencies.deviceIdService = deviceIds;
        dependencies.settings = settings;
        dependencies.httpClient = httpClient;
        dependencies.persistence = persistence;
        dependencies.chatOperations = chatOperations;
        dependencies.botOperations = botOperations;
        dependencies.securityTokenPrefix = kTokenPrefix;
        dependencies.unityContentVersion = [] { return std::string("7"); };
        session = std::make_shared<mirevan::QZSessionService>(dependencies);
        session->start();

        postman = std::make_shared<mirevan::QZPostmanService>(socketClient, persistence, storage);
        persistence->setQueryMessageSend([weak = std::weak_ptr(postman)] {
            if (auto postman = weak.lock()) postman->queryMessageSend();
        });
        postman->wakeUp();
        received = postman->messageProducer()->pipe().observeValues(
            [this](std::shared_ptr<mirevan::QZMessageEntity> message) { published.push_back(message); });

        mirevan::QZSyncServiceInputs inputs;
        inputs.reachability = reachable.producer();
        inputs.userId = identity->userIdProducer();
        inputs.sessionStarted = session->stateProducer().map(
            [](mirevan::QZSessionState state) { return state == mirevan::QZSessionState::started; });
        inputs.isApplicationActive = [] { return true; };
        inputs.noReconnect = [this] { return session->noReconnect; };
        syncService = mirevan::QZSyncService::make(socketClient, inputs);
    }

    void TearDown() override {
        if (received) received->dispose();
    }

    // The stored user of `account` and an active application: the socket connects by itself.
    void signIn() {
        identity->setUser(mirevan::UserAuthenticationData{mirevan::Identifier<mirevan::User>(account.userId),
                                                          mirevan::UserAuthenticationData::Token{}, account.authToken});
        platform::NotificationCenter::defaultCenter().post(std::string(mirevan::kQZApplicationDidBecomeActiveNotification));
    }

    bool waitForSession(mirevan::QZSessionState state) {
        return waitFor([&] { return session->state() == state; });
    }

    // A sender for the stored personal chat, as the chat screen makes it.
    std::unique_ptr<mirevan::Chat::MessageSender> makeSender() {
        auto myChat = database()->objects<mirevan::QZChatEntity>().first();
        EXPECT_TRUE(myChat);
        return std::make_unique<mirevan::Chat::MessageSender>(
            mirevan::QZMessageLaunchpad::launchpadForChatId(myChat ? myChat->id : "", account.userId), persistence, settings,
            account.botId);
    }

    static std::shared_ptr<platform::db::DatabaseInstance> database() {
        auto database = platform::db::DatabaseInstance::defaultInstance();
        database->refresh();
        return database;
    }

    static std::vector<std::shared_ptr<mirevan::QZMessageEntity>> ownMessages() {
        return database()->objects<mirevan::QZMessageEntity>().where("authorship = %@", mirevan::QZMessageEntity::authorshipOwn).toVector();
    }

    static std::shared_ptr<mirevan::QZMessageEntity> message(const std::string& clientId) {
        return database()->object<mirevan::QZMessageEntity>(clientId);
    }

    bool waitForStatus(const std::string& clientId, std::int64_t status) {
        return waitFor([&] {
            auto stored = message(clientId);
            return stored && stored->status == status;
        });
    }

    // The "message" events the backend has stored from the user.
    std::size_t messagesAtBackend() const {
        std::size_t own = 0;
        for (const auto& text : chat.messages(account.userId))
            own += text.find("\"author_id\":\"" + account.userId + "\"") != std::string::npos;
        return own;
    }

    platform::TemporaryHome home;
    mirevan::backend::ChatBackend chat;
    mirevan::backend::ChatAccount account;
    bool backendDown = false;
    platform::MutableProperty<bool> reachable{true};

    std::shared_ptr<mirevan::QZEntityStorageService> storage;
    std::shared_ptr<platform::security::KeychainStore> keychainStore;
    std::shared_ptr<mirevan::KeychainStorage> keychain;
    std::shared_ptr<mirevan::QZSettingsService> settings;
    std::shared_ptr<mirevan::QZIdentityService> identity;
    std::shared_ptr<mirevan::DeviceIdentityService> deviceIds;
    std::shared_ptr<mirevan::QZSocketClient> socketClient;
    std::shared_ptr<mirevan::QZHTTPClient> httpClient;
    std::shared_ptr<mirevan::QZPersistenceService> persistence;
    std::shared_ptr<mirevan::QZChatOperationsService> chatOperations;
    std::shared_ptr<mirevan::QZBotOperationsService> botOperations;
    std::shared_ptr<mirevan::QZSessionService> session;
    std::shared_ptr<mirevan::QZPostmanService> postman;
    std::shared_ptr<mirevan::QZSyncService> syncService;
    platform::DisposablePtr received;
    std::vector<std::shared_ptr<mirevan::QZMessageEntity>> published;
};

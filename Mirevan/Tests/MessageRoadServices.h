#pragma once

#include <KeyValueStorage/KeychainStorage.h>
#include <KeyValueStorage/KeychaingStorage.h>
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
#include <Mirevan/Services/Sync/History/QZChatCatchUpService.h>
#include "Mirevan/Services/Sync/SendingMessage/QZPostmanService.h"

#include <Core/NotificationCenter.h>
#include <CoreTesting/TemporaryHome.h>
#include <Networking/AppInfo.h>
#include <Reactive/MutableProperty.h>
#include <Runtime/Guard.h>
#include <Security/KeychainStore.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

// The services a chat message travels through (identity, session, socket, REST client, postman and
// sync), wired as the app wires them, over a fresh default database and keychain in a temporary
// sandbox. Nothing connects before signInAs(). Shared by the message-road tests and benchmark.
class MessageRoadServices {
public:
    struct Endpoints {
        std::function<std::optional<platform::URL>()> webSocketURL;
        std::function<platform::URL()> apiURL;
        // Adds to the session service's collaborators before it is made.
        std::function<void(mirevan::QZSessionService::Dependencies&)> sessionDependencies = {};
    };

    explicit MessageRoadServices(Endpoints endpoints) {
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

        // Work still under way when the services go (a load the backend answers as it stops) must find
        // no user rather than freed services.
        std::weak_ptr<mirevan::QZIdentityService> weakIdentity = identity;
        std::weak_ptr<mirevan::DeviceIdentityService> weakDevice = deviceIds;
        storage->setSignedInUserId([weakIdentity]() -> std::optional<std::string> {
            auto i = weakIdentity.lock();
            return i ? i->userId() : std::nullopt;
        });
        auto userId = [weakIdentity] {
            auto i = weakIdentity.lock();
            return i ? i->userId().value_or("") : std::string();
        };
        auto authToken = [weakIdentity] {
            auto i = weakIdentity.lock();
            return i ? i->authToken().value_or("") : std::string();
        };
        auto deviceId = [weakDevice] {
            auto d = weakDevice.lock();
            return d ? d->deviceId() : std::string();
        };
        socketClient = mirevan::QZSocketClient::make(
            {userId, authToken, deviceId, std::move(endpoints.webSocketURL), {}});

        mirevan::QZHTTPClient::Dependencies rest;
        // The request hash from the main bundle's key, as the program signs.
        // The session comes later; a 401 after it went logs nobody out.
        auto sessionSlot = std::make_shared<std::weak_ptr<mirevan::QZSessionService>>();
        rest.session = {userId,
                        authToken,
                        deviceId,
                        [sessionSlot] {
                            if (auto s = sessionSlot->lock()) s->innerLogout();
                        },
                        nullptr,
                        std::nullopt};
        rest.baseURL = std::move(endpoints.apiURL);
        rest.unityContentVersion = [] { return std::string(kContentVersion); };
        httpClient = std::make_shared<mirevan::QZHTTPClient>(rest);

        persistence = std::make_shared<mirevan::QZPersistenceService>(storage);
        chatOperations = std::make_shared<mirevan::QZChatOperationsService>(httpClient, storage);
        botOperations = std::make_shared<mirevan::QZBotOperationsService>(
            httpClient, persistence, [] { return std::string(kContentVersion); });

        mirevan::QZSessionService::Dependencies dependencies;
        dependencies.socketClient = socketClient;
        dependencies.identity = identity;
        dependencies.deviceIdService = deviceIds;
        dependencies.settings = settings;
        dependencies.httpClient = httpClient;
        dependencies.persistence = persistence;
        dependencies.chatOperations = chatOperations;
        dependencies.botOperations = botOperations;
        // From the main bundle, as the program reads it (the REST client reads its hash prefix there too).
        dependencies.securityTokenPrefix =
            mirevan::AppInfo::infoValue(mirevan::QZSessionService::securityTokenPrefixInfoKey).value_or("");
        dependencies.unityContentVersion = [] { return std::string(kContentVersion); };
        if (endpoints.sessionDependencies) endpoints.sessionDependencies(dependencies);
        session = std::make_shared<mirevan::QZSessionService>(dependencies);
        *sessionSlot = session;

        postman = std::make_shared<mirevan::QZPostmanService>(socketClient, persistence, storage);
        persistence->setQueryMessageSend(
            platform::guard(std::weak_ptr(postman), &mirevan::QZPostmanService::queryMessageSend));
        postman->wakeUp();

        mirevan::QZSyncServiceInputs inputs;
        inputs.reachability = reachable.producer();
        inputs.userId = identity->userIdProducer();
        inputs.sessionStarted = session->stateProducer().map(
            [](mirevan::QZSessionState state) { return state == mirevan::QZSessionState::started; });
        inputs.isApplicationActive = [] { return true; };
        inputs.noReconnect = [weakSession = std::weak_ptr(session)] {
            auto s = weakSession.lock();
            return !s || s->noReconnect;
        };
        syncService = mirevan::QZSyncService::make(socketClient, inputs);
        catchUp = std::make_shared<mirevan::QZChatCatchUpService>(socketClient, syncService, storage);
        catchUp->wakeUp();
        // Last, as the application delegate starts it once the eager services exist: the session
        // hears the socket's state after the connection state machine does.
        session->start();
    }
    // The services call back into this object.
    MessageRoadServices(const MessageRoadServices&) = delete;
    MessageRoadServices& operator=(const MessageRoadServices&) = delete;

    // Stores the user and makes the application active: the socket connects and the session starts.
    void signInAs(const std::string& userId, const std::string& authToken) {
        identity->setUser(mirevan::UserAuthenticationData{
            mirevan::Identifier<mirevan::User>(userId), mirevan::UserAuthenticationData::Token{}, authToken});
        platform::NotificationCenter::defaultCenter().post(
            std::string(mirevan::kQZApplicationDidBecomeActiveNotification));
    }

    // A sender for the chat, as the chat screen makes it.
    std::unique_ptr<mirevan::Chat::MessageSender> makeSender(const std::string& chatId,
                                                             const std::string& userId,
                                                             const std::string& botId) const {
        return std::make_unique<mirevan::Chat::MessageSender>(
            mirevan::QZMessageLaunchpad::launchpadForChatId(chatId, userId), persistence, settings, botId);
    }

    platform::TemporaryHome home;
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
    std::shared_ptr<mirevan::QZChatCatchUpService> catchUp;

private:
    static constexpr const char* kContentVersion = "7";
};

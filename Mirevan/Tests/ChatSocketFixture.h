#pragma once

#include <BackendTesting/BackendFixture.h>

#include <Backend/ChatBackend.h>
#include <Mirevan/Model/Entities/QZMessageEntity.h>
#include <Mirevan/Model/Entities/QZUserProfileEntity.h>
#include <Mirevan/Networking/Socket/QZSocketClient.h>
#include <Mirevan/Services/DatabaseStorage/QZEntityStorageService.h>

#include <Core/ISO8601DateFormatter.h>
#include <CoreTesting/TemporaryHome.h>
#include <ObjectStore/DatabaseInstance.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The local backend with one user, a socket client signed in as that user, and a default database in
// a temporary sandbox with the storage service writing to it. The socket connects when a test says so.
class ChatSocketFixture : public BackendFixture {
protected:
    using json = nlohmann::json;

    // What the database holds before the test runs.
    enum class StoreAtStart { empty, profileAndChat };

    static constexpr double kDay = 1764583200;  // 2025-12-01 10:00:00 UTC, before the manual clock's now

    // A server date text.
    static std::string iso(double seconds) {
        static const platform::ISO8601DateFormatter formatter{.withFractionalSeconds = true};
        return formatter.string(platform::Date(seconds));
    }

    explicit ChatSocketFixture(StoreAtStart content) : chat(server) {
        account = chat.addUser("Alex");
        std::filesystem::create_directories(home.path() / "Documents");
        mirevan::configureDefaultDatabase(home.path() / "Documents");
        storage = std::make_shared<mirevan::QZEntityStorageService>();
        client =
            mirevan::QZSocketClient::make({[this] { return account.userId; },
                                           [this] { return account.authToken; },
                                           [] { return std::string("device-1"); },
                                           [this] { return platform::URL::parse(server.webSocketURL()); },
                                           {}});
        client->setSession({[this] { return sessionStarted; }, [] {}});
        if (content == StoreAtStart::empty) return;
        write([this](platform::db::DatabaseInstance& database) {
            auto profile = std::make_shared<mirevan::QZUserProfileEntity>();
            profile->id = account.userId;
            database.add(profile, platform::db::UpdatePolicy::update);
            auto chatEntity = std::make_shared<mirevan::QZChatEntity>();
            chatEntity->id = account.chatId;
            database.add(chatEntity, platform::db::UpdatePolicy::update);
        });
    }

    // Connects, starts the session and says "init": the backend pushes only to connections the user
    // has spoken on.
    void connectAndStartSession() {
        client->connect();
        ASSERT_TRUE(waitFor([&] { return client->state() == mirevan::QZSocketClientState::connected; }));
        sessionStarted = true;
        client->sessionStateDidChange(true);
        sayInit();
    }
    void sayInit() {
        const auto inits = chat.receivedInits().size();
        client->sendEvent("init", json::object());
        ASSERT_TRUE(waitFor([&] { return chat.receivedInits().size() > inits; }));
    }

    // Runs the main loop until the producer ends; its error when it failed.
    template <class V>
    std::optional<platform::ErrorObject> await(
        const platform::SignalProducer<V, platform::ErrorObject>& producer) {
        bool done = false;
        std::optional<platform::ErrorObject> failure;
        producer.start([&](platform::Event<V, platform::ErrorObject> event) {
            if (event.kind() == platform::Event<V, platform::ErrorObject>::Kind::failed)
                failure = event.error();
            if (event.isTerminating()) done = true;
        });
        EXPECT_TRUE(waitFor([&] { return done; }));
        return failure;
    }

    // Runs `block` in one write transaction of the store and waits for the commit.
    void write(std::function<void(platform::db::DatabaseInstance&)> block) {
        if (const auto error = await(storage->write(std::move(block))))
            ADD_FAILURE() << error->localizedDescription();
    }

    // The main thread's instance, up to date.
    const std::shared_ptr<platform::db::DatabaseInstance>& database() const {
        if (!database_) database_ = platform::db::DatabaseInstance::defaultInstance();
        database_->refresh();
        return database_;
    }

    // The payloads of the events of that name the backend received, in order.
    std::vector<json> received(const std::string& eventName) const {
        std::vector<json> payloads;
        for (const auto& message : server.receivedWebSocketMessages()) {
            auto frame = json::parse(message.payload);
            if (frame["event_name"] == eventName) payloads.push_back(frame["payload"]);
        }
        return payloads;
    }

    // A message of the user's chat as the server sends it.
    json serverMessage(const std::string& id, const std::string& timestamp, bool fromBot = true) const {
        return {{"id", id},
                {"meta",
                 {{"client_token", "C-" + id},
                  {"chat_id", account.chatId},
                  {"author_id", fromBot ? account.botId : account.userId},
                  {"bot_id", account.botId},
                  {"timestamp", timestamp}}},
                {"content", {{"type", "text"}, {"text", "text of " + id}}},
                {"status", 3}};
    }

    // A stored message of the chat, written as it stands (no import rules).
    static std::shared_ptr<mirevan::QZMessageEntity> storedMessage(
        const std::string& clientId, double date, std::int64_t authorship, std::int64_t status,
        std::optional<std::string> serverId = std::nullopt) {
        auto message = std::make_shared<mirevan::QZMessageEntity>();
        message->clientID = clientId;
        message->serverID = std::move(serverId);
        message->date = platform::Date(date);
        message->authorship = authorship;
        message->status = status;
        return message;
    }
    void store(const std::vector<std::shared_ptr<mirevan::QZMessageEntity>>& messages) {
        write([&](platform::db::DatabaseInstance& database) {
            auto chatEntity = database.object<mirevan::QZChatEntity>(account.chatId);
            for (const auto& message : messages) {
                message->parentChatId = account.chatId;
                message->parentChat = chatEntity;
                database.add(message, platform::db::UpdatePolicy::update);
            }
        });
    }

    std::vector<std::string> storedClientIds() const {
        std::vector<std::string> ids;
        for (const auto& message :
             database()->objects<mirevan::QZMessageEntity>().sorted("clientID").toVector())
            ids.push_back(message->clientID);
        return ids;
    }

    platform::TemporaryHome home;
    mirevan::backend::ChatBackend chat;
    mirevan::backend::ChatAccount account;
    std::shared_ptr<mirevan::QZEntityStorageService> storage;
    std::shared_ptr<mirevan::QZSocketClient> client;
    bool sessionStarted = false;

private:
    mutable std::shared_ptr<platform::db::DatabaseInstance> database_;
};

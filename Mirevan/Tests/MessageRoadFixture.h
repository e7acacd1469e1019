#pragma once

#include <BackendTesting/BackendFixture.h>

#include <Backend/ChatBackend.h>
#include <Mirevan/Model/Entities/QZBotEntity.h>
#include <Mirevan/Model/Entities/QZChatEntity.h>
#include <Mirevan/Model/Entities/QZMessageEntity.h>
#include <Mirevan/Model/Entities/QZUserProfileEntity.h>
#include <Mirevan/Tests/MessageRoadServices.h>

#include <ObjectStore/DatabaseInstance.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The services a message travels through against the local backend on loopback TLS, with one user
// signed up, under the manual clock; every message the postman publishes is kept in `published`.
class MessageRoadFixture : public BackendFixture, protected MessageRoadServices {
protected:
    // Nothing listens here: connections are refused, as when the backend is down.
    static constexpr const char* kDeadSocketURL = "wss://127.0.0.1:1/ws";

    MessageRoadFixture()
        : MessageRoadServices(
              {[this] { return platform::URL::parse(backendDown ? kDeadSocketURL : server.webSocketURL()); },
               [this] { return *platform::URL::parse(server.apiURL()); }}),
          chat(server, TestServiceKeys::backendOptions()) {
        account = chat.addUser("Alex");
        received = postman->messageProducer()->pipe().observeValues(
            [this](std::shared_ptr<mirevan::QZMessageEntity> message) { published.push_back(message); });
    }

    void TearDown() override {
        if (received) received->dispose();
        // The session ends as the app ends it: held sends are dropped and the connection closes,
        // which ends every request still waiting for its answer.
        socketClient->dropQueuedSends();
        socketClient->disconnect();
        EXPECT_TRUE(waitFor([&] { return socketClient->pendingRequestCount() == 0; }));
    }

    // The stored user of `account` and an active application: the socket connects by itself.
    void signIn() { signInAs(account.userId, account.authToken); }

    bool waitForSession(mirevan::QZSessionState state) {
        return waitFor([&] { return session->state() == state; });
    }

    // A sender for the stored personal chat, as the chat screen makes it.
    std::unique_ptr<mirevan::Chat::MessageSender> makeSender() {
        auto myChat = database()->objects<mirevan::QZChatEntity>().first();
        EXPECT_TRUE(myChat);
        return MessageRoadServices::makeSender(myChat ? myChat->id : "", account.userId, account.botId);
    }

    static std::shared_ptr<platform::db::DatabaseInstance> database() {
        auto database = platform::db::DatabaseInstance::defaultInstance();
        database->refresh();
        return database;
    }

    static std::vector<std::shared_ptr<mirevan::QZMessageEntity>> ownMessages() {
        return database()
            ->objects<mirevan::QZMessageEntity>()
            .where("authorship = %@", mirevan::QZMessageEntity::authorshipOwn)
            .toVector();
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

    mirevan::backend::ChatBackend chat;
    mirevan::backend::ChatAccount account;
    bool backendDown = false;
    platform::DisposablePtr received;
    std::vector<std::shared_ptr<mirevan::QZMessageEntity>> published;
};

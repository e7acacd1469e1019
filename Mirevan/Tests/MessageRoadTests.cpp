#include <Mirevan/Tests/MessageRoadFixture.h>

#include <Backend/Response.h>
#include <Mirevan/GeneralEntities/Chat/MessagesEntitiesFetcher.h>

#include <Core/ISO8601DateFormatter.h>

#include <nlohmann/json.hpp>

#include <atomic>
#include <cmath>

using namespace mirevan;
using nlohmann::json;

namespace {

constexpr std::int64_t kSending = 1, kFailed = 4;

bool isDelivered(const QZMessageEntity& message) {
    return message.status == 3 || message.status == 5;
}

class MessageRoadTests : public MessageRoadFixture {
protected:
    // Signs in, waits for the session and returns a sender for the loaded chat.
    std::unique_ptr<Chat::MessageSender> startSession() {
        signIn();
        EXPECT_TRUE(waitForSession(QZSessionState::started));
        return makeSender();
    }

    // Types `text` and returns the client id of the stored message.
    std::string type(Chat::MessageSender& sender, const std::string& text) {
        const auto before = ownMessages().size();
        sender.sendText(text);
        EXPECT_TRUE(waitFor([&] { return ownMessages().size() == before + 1; }));
        for (const auto& stored : ownMessages())
            if (stored->content && stored->content->text == text) return stored->clientID;
        ADD_FAILURE() << "no stored message with the text " << text;
        return {};
    }

    // Lets every write already asked of the store land and its notifications run.
    void settle() {
        platform::RunLoop::main()->runUntilIdle();
        bool written = false;
        storage->write([](platform::db::DatabaseInstance&) {}).startWithCompleted([&] { written = true; });
        EXPECT_TRUE(waitFor([&] { return written; }));
        platform::RunLoop::main()->runUntilIdle();
    }

    bool waitForDelivery(const std::string& clientId) {
        return waitFor([&] {
            auto stored = message(clientId);
            return stored && isDelivered(*stored);
        });
    }

    std::size_t requestsTo(const std::string& path) const {
        std::size_t count = 0;
        for (const auto& request : server.receivedRequests()) count += request.path.ends_with("/" + path);
        return count;
    }

    // The "message" frames the backend has received.
    std::size_t messageFrames() const {
        std::size_t count = 0;
        for (const auto& frame : server.receivedWebSocketMessages())
            count += json::parse(frame.payload, nullptr, false).value("event_name", "") == "message";
        return count;
    }
};

TEST_F(MessageRoadTests, aStoredUsersSessionStartsWithInitAndLoadsBotProfileAndChat) {
    signIn();
    ASSERT_TRUE(waitForSession(QZSessionState::started));

    const auto inits = chat.receivedInits();
    ASSERT_EQ(inits.size(), 1u);  // the backend checked its security token
    const auto init = json::parse(inits.front());
    EXPECT_EQ(init["user_id"], account.userId);
    EXPECT_EQ(init["auth_token"], account.authToken);
    EXPECT_EQ(init["platform"], "ios");
    EXPECT_TRUE(init["capabilities"].is_array());

    auto database = MessageRoadFixture::database();
    auto bot = QZBotEntity::myPersonalBot();
    ASSERT_TRUE(bot);
    EXPECT_EQ(bot->id, account.botId);
    EXPECT_EQ(bot->name, "Mira");
    auto profile = QZUserProfileEntity::objectForPrimaryKey(account.userId);
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->firstName, "Alex");
    EXPECT_EQ(profile->onboardingState, 4);
    auto myChat = QZChatEntity::myChat();
    ASSERT_TRUE(myChat);
    EXPECT_EQ(myChat->id, account.chatId);

    EXPECT_EQ(session->conversationMode(), QZConversationMode::text);
    EXPECT_EQ(syncService->syncState(), QZSyncState::connected);
}

TEST_F(MessageRoadTests, aTypedMessageIsSentOnceAndTheBotsReplyIsStoredAndPublished) {
    auto sender = startSession();
    const auto clientId = type(*sender, "Hello there");
    EXPECT_EQ(clientId.size(), 36u);
    ASSERT_TRUE(waitForDelivery(clientId));
    ASSERT_TRUE(waitFor([&] { return !published.empty(); }));

    auto sent = message(clientId);
    ASSERT_TRUE(sent->serverID);
    EXPECT_EQ(sent->authorship, QZMessageEntity::authorshipOwn);
    EXPECT_EQ(sent->failedSendAttempts, 0);
    const auto atBackend = chat.messages(account.userId);
    ASSERT_EQ(atBackend.size(), 2u);  // the message and the reply, each once
    EXPECT_EQ(json::parse(atBackend[0])["meta"]["client_token"], clientId);

    const auto& reply = published.back();
    EXPECT_EQ(reply->content->text, "Hello there");
    ASSERT_TRUE(waitFor(
        [&] { return MessageRoadFixture::database()->object<QZMessageEntity>(reply->clientID) != nullptr; }));
    auto storedReply = message(reply->clientID);
    EXPECT_EQ(storedReply->authorship, QZMessageEntity::authorshipBot);
    EXPECT_TRUE(storedReply->incoming);
    EXPECT_FALSE(sent->incoming);
    EXPECT_EQ(storedReply->parentChatId, account.chatId);
    // Server dates are UTC: the reply is dated at the backend's clock.
    EXPECT_NEAR(storedReply->date.timeIntervalSince1970(), platform::Clock::shared()->now(), 1.0);
    EXPECT_EQ(messageFrames(), 1u);
}

TEST_F(MessageRoadTests, aSocketDropFailsTheSendsInFlightAndTheyGoOutAgainAfterTheReconnect) {
    auto sender = startSession();
    chat.setIgnoresMessages(true);
    const auto clientId = type(*sender, "Are you there?");
    ASSERT_TRUE(waitForStatus(clientId, kSending));
    ASSERT_TRUE(waitFor([&] { return messageFrames() == 1; }));

    chat.setIgnoresMessages(false);
    chat.dropConnections();
    ASSERT_TRUE(waitForStatus(clientId, kFailed));
    EXPECT_EQ(session->state(), QZSessionState::closed);
    EXPECT_EQ(message(clientId)->failedSendAttempts, 0);  // cut off, not refused: no back-off

    clock->advance(socketClient->connectionDelay());
    ASSERT_TRUE(waitForDelivery(clientId));
    EXPECT_EQ(chat.receivedInits().size(), 2u);
    EXPECT_EQ(messagesAtBackend(), 1u);

    // The request cut off by the drop ended with it: its time limit fails nothing later.
    clock->advance(QZSocketClient::kDefaultRequestTimeLimit + 1);
    settle();
    EXPECT_TRUE(isDelivered(*message(clientId)));
    EXPECT_EQ(messageFrames(), 2u);
    EXPECT_EQ(messagesAtBackend(), 1u);
}

TEST_F(MessageRoadTests, aDropHasFailedTheSendsInFlightByTheTimeItIsHeardOf) {
    auto sender = startSession();
    chat.setIgnoresMessages(true);
    const auto clientId = type(*sender, "cut off");
    ASSERT_TRUE(waitFor([&] { return messageFrames() == 1; }));

    // Whoever hears of the drop (the reconnect among them) finds the send failed, not sending.
    std::optional<std::int64_t> statusWhenHeard;
    auto heard = socketClient->stateProperty().producer().startWithValues([&](QZSocketClientState state) {
        if (state == QZSocketClientState::disconnected && !statusWhenHeard)
            statusWhenHeard = MessageRoadFixture::database()->object<QZMessageEntity>(clientId)->status;
    });
    chat.dropConnections();
    ASSERT_TRUE(waitFor([&] { return statusWhenHeard.has_value(); }));
    heard->dispose();
    EXPECT_EQ(statusWhenHeard, kFailed);

    chat.setIgnoresMessages(false);
    clock->advance(socketClient->connectionDelay());
    ASSERT_TRUE(waitForDelivery(clientId));
    settle();
    EXPECT_EQ(messageFrames(), 2u) << "sent again once, after the reconnect";
}

TEST_F(MessageRoadTests, aMessageWaitsBehindAnEarlierOneThatWaitsToRetry) {
    auto sender = startSession();
    chat.rejectNextMessages(1);
    const auto first = type(*sender, "first");
    ASSERT_TRUE(waitFor([&] { return message(first)->failedSendAttempts == 1; }));
    const auto second = type(*sender, "second");
    settle();
    EXPECT_EQ(messageFrames(), 1u) << "the second went out before the first";

    clock->advance(QZPostmanService::backoffDelay(1) + 0.2);
    ASSERT_TRUE(waitForDelivery(first));
    ASSERT_TRUE(waitForDelivery(second));
    std::vector<std::string> atBackend;
    for (const auto& stored : chat.messages(account.userId)) {
        const auto message = json::parse(stored);
        if (message["meta"]["author_id"] == account.userId) atBackend.push_back(message["content"]["text"]);
    }
    EXPECT_EQ(atBackend, (std::vector<std::string>{"first", "second"}));
}

TEST_F(MessageRoadTests, aLateFailureOfAnEarlierSendLeavesTheNewerOneAlone) {
    auto sender = startSession();
    chat.setIgnoresMessages(true);
    const auto clientId = type(*sender, "slow");
    ASSERT_TRUE(waitFor([&] { return messageFrames() == 1; }));
    // No answer in time: failed with a back-off, then sent again on the same connection.
    clock->advance(QZSocketClient::kDefaultRequestTimeLimit);
    ASSERT_TRUE(waitFor([&] { return message(clientId)->failedSendAttempts == 1; }));
    chat.setIgnoresMessages(false);
    clock->advance(QZPostmanService::backoffDelay(1) + 0.2);
    ASSERT_TRUE(waitForDelivery(clientId));
    // The first send's answer never comes; whatever ends it now must not touch the delivered message.
    postman->markMessageWithIdAsFailed(clientId);
    settle();
    EXPECT_TRUE(isDelivered(*message(clientId)));
    EXPECT_EQ(messagesAtBackend(), 1u);
}

TEST_F(MessageRoadTests, theConversationIsListedInTheOrderItWasWritten) {
    auto sender = startSession();
    const std::vector<std::string> texts = {"one", "two", "three"};
    for (const auto& text : texts) {
        ASSERT_TRUE(waitForDelivery(type(*sender, text)));
        ASSERT_TRUE(waitFor([&] {
            return !published.empty() && published.back()->content->text == text &&
                   message(published.back()->clientID) != nullptr;
        }));
    }
    Chat::MessagesEntitiesFetcher fetcher(account.chatId);
    const auto listed = fetcher.fetch(10, std::nullopt);
    ASSERT_EQ(listed.size(), 2 * texts.size());
    for (std::size_t i = 0; i < listed.size(); ++i) {
        EXPECT_EQ(listed[i]->text(), texts[i / 2]) << i;
        EXPECT_EQ(listed[i]->incoming(), i % 2 == 1) << i;  // each reply after the message it answers
    }
}

TEST_F(MessageRoadTests, aRefusedSendIsRetriedAfterAGrowingBackOff) {
    auto sender = startSession();
    chat.rejectNextMessages(2);
    const auto clientId = type(*sender, "Try again");
    ASSERT_TRUE(waitFor([&] { return message(clientId)->failedSendAttempts == 1; }));
    settle();  // the stored failure is seen before its write has finished and set the retry timer
    EXPECT_EQ(message(clientId)->status, kFailed);
    EXPECT_NEAR(message(clientId)->backoffSendTimer - platform::Clock::shared()->now(), 0.9, 1e-6);

    clock->advance(0.9);  // the retry timer fires 0.15 s after the back-off
    platform::RunLoop::main()->runUntilIdle();
    EXPECT_EQ(messageFrames(), 1u);
    clock->advance(0.15);
    ASSERT_TRUE(waitFor([&] { return message(clientId)->failedSendAttempts == 2; }));
    settle();
    EXPECT_NEAR(message(clientId)->backoffSendTimer - platform::Clock::shared()->now(), 1.5, 1e-6);

    clock->advance(1.65);
    ASSERT_TRUE(waitForDelivery(clientId));
    EXPECT_EQ(messageFrames(), 3u);
    EXPECT_EQ(messagesAtBackend(), 1u);
}

TEST_F(MessageRoadTests, messagesWrittenWhileTheBackendIsDownShowFailedAndGoOutOnceWhenItIsBack) {
    auto sender = startSession();
    backendDown = true;
    chat.dropConnections();
    ASSERT_TRUE(waitFor([&] { return socketClient->connectionDelay() == 1; }));
    const auto first = type(*sender, "first");
    const auto second = type(*sender, "second");
    const auto shownFailed = [&] {
        return message(first)->status == kFailed && message(second)->status == kFailed;
    };
    ASSERT_TRUE(waitFor(shownFailed));

    // Each refused attempt waits one second longer than the one before; nothing waits to go out
    // twice, and the messages stay failed.
    for (double delay = 1; delay <= 3; ++delay) {
        ASSERT_EQ(socketClient->connectionDelay(), delay);
        clock->advance(delay - 0.01);
        platform::RunLoop::main()->runUntilIdle();
        EXPECT_EQ(socketClient->state(), QZSocketClientState::connecting);
        clock->advance(0.01);
        ASSERT_TRUE(waitFor([&] { return socketClient->connectionDelay() == delay + 1; }));
        settle();
        EXPECT_EQ(socketClient->queuedSendCount(), 0u);
        EXPECT_TRUE(shownFailed());
    }
    EXPECT_EQ(session->state(), QZSessionState::closed);
    EXPECT_EQ(messagesAtBackend(), 0u);

    backendDown = false;
    clock->advance(socketClient->connectionDelay());
    ASSERT_TRUE(waitForDelivery(first));
    ASSERT_TRUE(waitForDelivery(second));
    EXPECT_EQ(socketClient->connectionDelay(), 0);
    EXPECT_EQ(messageFrames(), 2u);  // each message once
    EXPECT_EQ(messagesAtBackend(), 2u);
    const auto atBackend = chat.messages(account.userId);
    EXPECT_EQ(json::parse(atBackend[0])["content"]["text"], "first");  // in the order they were written
}

TEST_F(MessageRoadTests, theReconnectDelayStopsGrowingAndANewNetworkPathRetriesAtOnce) {
    auto sender = startSession();
    int ends = 0;
    auto observation = socketClient->stateProperty().signal().observeValues(
        [&](QZSocketClientState state) { ends += state == QZSocketClientState::disconnected; });
    backendDown = true;
    socketClient->setConnectionDelay(QZSocketClient::kMaxConnectionDelay - 1);
    chat.dropConnections();  // a close: the delay stays
    ASSERT_TRUE(waitFor([&] { return ends == 1; }));
    for (int attempt = 2; attempt <= 3; ++attempt) {
        clock->advance(socketClient->connectionDelay());
        ASSERT_TRUE(waitFor([&] { return ends == attempt; }));
        EXPECT_EQ(socketClient->connectionDelay(), QZSocketClient::kMaxConnectionDelay);
    }

    // The network path changes while the next attempt waits out its delay: it goes at once.
    backendDown = false;
    const auto clientId = type(*sender, "back");
    reachable.setValue(false);
    reachable.setValue(true);
    ASSERT_TRUE(waitForDelivery(clientId));
    EXPECT_EQ(socketClient->connectionDelay(), 0);
    observation->dispose();
}

TEST_F(MessageRoadTests, repliesPushedWhileTheConnectionWasCutAreFetchedAfterTheReconnect) {
    auto sender = startSession();
    ASSERT_TRUE(waitForDelivery(type(*sender, "hello")));
    backendDown = true;
    chat.dropConnections();
    ASSERT_TRUE(waitFor([&] { return socketClient->connectionDelay() == 1; }));
    // The server stored a reply whose push went down with the connection.
    const auto newest = json::parse(chat.messages(account.userId).back());
    json missed = newest;
    missed["id"] = "m-missed";
    missed["meta"]["client_token"] = "MISSED-REPLY";
    missed["content"]["text"] = "while you were away";
    chat.addMessage(account.userId, missed.dump());

    backendDown = false;
    clock->advance(socketClient->connectionDelay());
    ASSERT_TRUE(waitFor([&] { return message("MISSED-REPLY") != nullptr; }));
    const auto reply = message("MISSED-REPLY");
    EXPECT_EQ(reply->serverID, "m-missed");
    EXPECT_TRUE(reply->incoming);
    EXPECT_EQ(ownMessages().size(), 1u);
}

TEST_F(MessageRoadTests, repliesMissedOverSeveralPagesAreAllFetchedAfterTheReconnect) {
    auto sender = startSession();
    ASSERT_TRUE(waitForDelivery(type(*sender, "hello")));
    ASSERT_TRUE(waitFor([&] { return published.size() == 1; }));
    backendDown = true;
    chat.dropConnections();
    ASSERT_TRUE(waitFor([&] { return socketClient->connectionDelay() == 1; }));
    // More replies than the newest page holds went down with the connection, one a second.
    const auto newest = json::parse(chat.messages(account.userId).back());
    const platform::ISO8601DateFormatter iso{.withFractionalSeconds = true};
    const double start = platform::Date::now().timeIntervalSince1970();
    constexpr int kMissed = 3 * QZChatCatchUpService::kPageLimit / 2;
    for (int i = 0; i < kMissed; ++i) {
        json missed = newest;
        missed["id"] = "m-missed-" + std::to_string(i);
        missed["meta"]["client_token"] = "MISSED-" + std::to_string(i);
        missed["meta"]["timestamp"] = iso.string(platform::Date(start + 1 + i));
        missed["content"]["text"] = "while you were away " + std::to_string(i);
        chat.addMessage(account.userId, missed.dump());
    }

    backendDown = false;
    clock->advance(socketClient->connectionDelay());
    ASSERT_TRUE(waitFor([&] { return message("MISSED-" + std::to_string(kMissed - 1)) != nullptr; }));
    settle();
    for (int i = 0; i < kMissed; ++i) EXPECT_TRUE(message("MISSED-" + std::to_string(i))) << i;
    ASSERT_EQ(ownMessages().size(), 1u);
}

TEST_F(MessageRoadTests, anUnauthorizedErrorLogsOutAndClearsTheStore) {
    auto sender = startSession();
    const auto clientId = type(*sender, "hello");
    ASSERT_TRUE(waitForDelivery(clientId));

    chat.revokeToken(account.userId);
    type(*sender, "still there?");
    ASSERT_TRUE(waitFor([&] { return !identity->userId(); }));
    ASSERT_TRUE(waitFor([&] {
        auto database = MessageRoadFixture::database();
        return database->objects<QZMessageEntity>().toVector().empty() &&
               database->objects<QZChatEntity>().toVector().empty() && !QZBotEntity::myPersonalBot();
    }));
    EXPECT_EQ(session->state(), QZSessionState::closed);
    ASSERT_TRUE(waitFor([&] { return socketClient->state() == QZSocketClientState::disconnected; }));
    clock->advance(5);
    platform::RunLoop::main()->runUntilIdle();
    EXPECT_EQ(socketClient->state(), QZSocketClientState::disconnected);  // no user: no reconnect
}

// What only the session service's own paths reach.
class SessionStartTests : public MessageRoadTests {};

TEST_F(SessionStartTests, failingLoadsAreRetriedThenGivenUpAndTheHandshakeRunsAgain) {
    auto chatFails = std::make_shared<std::atomic<bool>>(true);
    server.handlers().on(
        "GET", "personal_bot_chat", [chatFails, chatId = account.chatId](const backend::Request&) {
            if (*chatFails)
                return backend::Response::json(500, R"({"error_code":2,"error_message":"Try later"})");
            return backend::Response::json(200, json{{"id", chatId}}.dump());
        });
    int failures = 0;
    auto observation = session->startFailures().observeValues([&](const platform::ErrorObject&) {
        ++failures;
        *chatFails = false;
    });

    signIn();
    ASSERT_TRUE(waitFor([&] { return chat.receivedInits().size() == 1; }));
    ASSERT_TRUE(waitFor([&] {
        clock->advance(1);
        return failures == 1;
    }));
    // Tries end: no more than the bound reached the backend (requests cut off by their time limit
    // while the clock runs ahead count as failed tries too, so fewer may have).
    EXPECT_LE(requestsTo("personal_bot_chat"), static_cast<std::size_t>(QZSessionService::kLoadAttempts));
    ASSERT_TRUE(waitForSession(QZSessionState::started));
    EXPECT_EQ(chat.receivedInits().size(), 2u);
    EXPECT_TRUE(QZChatEntity::myChat());
    observation->dispose();
}

TEST_F(SessionStartTests, anAnswerToAnEarlierInitIsIgnored) {
    // Holds the first "init" and answers it, with a logout error, only after the second.
    auto heldToken = std::make_shared<std::string>();
    server.setWebSocketHandler([heldToken, account = account](backend::WebSocketPeer& peer,
                                                              const backend::WebSocketMessage& frame) {
        const auto event = json::parse(frame.payload);
        if (event["event_name"] != "init") return;
        if (heldToken->empty()) {
            *heldToken = event["token"];
            return;
        }
        const json dated = {{"id", account.userId}, {"last_updated", "2026-12-01T10:00:00.000Z"}};
        const json botDated = {{"id", account.botId}, {"last_updated", "2026-12-01T10:00:00.000Z"}};
        peer.send({false,
                   json{{"event_name", "init"},
                        {"token", event["token"]},
                        {"payload",
                         {{"user_id", dated}, {"personal_bot_id", botDated}, {"conversation_mode", "Voice"}}}}
                       .dump()});
        peer.send({false, json{{"event_name", "error"},
                               {"token", *heldToken},
                               {"payload", {{"error_code", 5}, {"error_message", "stale"}}}}
                              .dump()});
    });
    signIn();
    ASSERT_TRUE(waitFor([&] { return server.receivedWebSocketMessages().size() == 1; }));
    session->initSession();
    ASSERT_TRUE(waitForSession(QZSessionState::started));
    platform::RunLoop::main()->runUntilIdle();
    EXPECT_EQ(session->state(), QZSessionState::started);
    EXPECT_EQ(session->conversationMode(), QZConversationMode::voice);
    EXPECT_EQ(identity->userId(), account.userId);
}

// What only the postman's own paths reach.
class PostmanTests : public MessageRoadTests {};

TEST_F(PostmanTests, anErrorWithoutDetailsIsAFailedSend) {
    auto sender = startSession();
    chat.rejectNextMessages(1, std::nullopt);
    const auto clientId = type(*sender, "anyone?");
    ASSERT_TRUE(waitFor([&] { return message(clientId)->failedSendAttempts == 1; }));
    settle();
    EXPECT_EQ(message(clientId)->status, kFailed);
    clock->advance(1.05);
    ASSERT_TRUE(waitForDelivery(clientId));
}

TEST_F(PostmanTests, aMessageTheServerAlreadyHoldsCountsAsDelivered) {
    auto sender = startSession();
    chat.rejectNextMessages(1, 11000);
    const auto clientId = type(*sender, "twice");
    ASSERT_TRUE(waitForDelivery(clientId));
    EXPECT_EQ(message(clientId)->failedSendAttempts, 0);
}

TEST_F(PostmanTests, aMessageTheServerAlreadyHoldsTakesItsServerId) {
    auto sender = startSession();
    // Its first send got through, but the answer was lost with the connection.
    chat.setIgnoresMessages(true);
    const auto clientId = type(*sender, "got there");
    ASSERT_TRUE(waitFor([&] { return messageFrames() == 1; }));
    json held = {{"id", "m-held"},
                 {"meta",
                  {{"client_token", clientId},
                   {"chat_id", account.chatId},
                   {"author_id", account.userId},
                   {"bot_id", account.botId},
                   {"timestamp", "2026-12-01T10:00:00.000Z"}}},
                 {"content", {{"type", "text"}, {"text", "got there"}}},
                 {"status", 3}};
    chat.addMessage(account.userId, held.dump());
    chat.setIgnoresMessages(false);
    chat.dropConnections();
    ASSERT_TRUE(waitForStatus(clientId, kFailed));

    clock->advance(socketClient->connectionDelay());
    ASSERT_TRUE(waitFor([&] {
        auto stored = message(clientId);
        return stored && isDelivered(*stored) && stored->serverID;
    }));
    EXPECT_EQ(message(clientId)->serverID, "m-held");
    EXPECT_EQ(messagesAtBackend(), 1u);
}

TEST_F(PostmanTests, aMessageStopsRetryingAfterItsLastAttemptUntilItIsResent) {
    auto sender = startSession();
    chat.rejectNextMessages(static_cast<int>(QZPostmanService::kMaxSendAttempts));
    const auto clientId = type(*sender, "stubborn");
    // Each refusal is awaited before the clock passes its back-off: moving the clock while a send is
    // still on its way would end it by its answer time limit instead.
    for (std::int64_t attempt = 1; attempt <= QZPostmanService::kMaxSendAttempts; ++attempt) {
        ASSERT_TRUE(waitFor([&] { return message(clientId)->failedSendAttempts == attempt; })) << attempt;
        settle();
        if (attempt < QZPostmanService::kMaxSendAttempts)
            clock->advance(QZPostmanService::backoffDelay(attempt) + 0.2);
    }
    clock->advance(3600);
    platform::RunLoop::main()->runUntilIdle();
    EXPECT_EQ(messageFrames(), static_cast<std::size_t>(QZPostmanService::kMaxSendAttempts));
    EXPECT_EQ(message(clientId)->status, kFailed);  // shown as failed, for the user to resend

    postman->resendMessageWithClientId(clientId);
    ASSERT_TRUE(waitForDelivery(clientId));
    EXPECT_EQ(message(clientId)->failedSendAttempts, 0);
}

TEST_F(PostmanTests, theBackOffFollowsTheSequenceFromTwoAndThree) {
    const std::pair<std::int64_t, double> table[] = {{1, 0.9}, {2, 1.5},  {3, 2.4}, {4, 3.9},
                                                     {5, 6.3}, {6, 10.2}, {7, 16.5}};
    for (const auto& [attempts, seconds] : table)
        EXPECT_NEAR(QZPostmanService::backoffDelay(attempts), seconds, 1e-9) << attempts;
}

class UnreadTotalTests : public MessageRoadTests {
protected:
    void storeChats(std::int64_t first, std::int64_t second) {
        auto database = MessageRoadFixture::database();
        database->write([&] {
            for (auto [id, unread] : {std::pair{"c-1", first}, std::pair{"c-2", second}}) {
                auto chatEntity = std::make_shared<QZChatEntity>();
                chatEntity->id = id;
                chatEntity->unreadCount = unread;
                database->add(chatEntity, platform::db::UpdatePolicy::update);
            }
        });
    }
};

TEST_F(UnreadTotalTests, aBurstOfRequestsGivesOneRecountAndNoneWithoutBadges) {
    bool badgeAllowed = true;
    chatOperations->setBadgeAllowed([&] { return badgeAllowed; });
    std::vector<std::int64_t> totals;
    auto observation = chatOperations->totalUnreadCountProperty().signal().observeValues(
        [&](std::int64_t total) { totals.push_back(total); });

    storeChats(2, 3);
    for (int i = 0; i < 10; ++i) {
        chatOperations->updateBadgeWithAllChatsCounters();
        clock->advance(0.009);
        platform::RunLoop::main()->runUntilIdle();
    }
    EXPECT_TRUE(totals.empty());
    clock->advance(0.1);
    platform::RunLoop::main()->runUntilIdle();
    EXPECT_EQ(totals, std::vector<std::int64_t>{5});

    badgeAllowed = false;
    storeChats(0, 1);
    chatOperations->updateBadgeWithAllChatsCounters();
    clock->advance(0.2);
    platform::RunLoop::main()->runUntilIdle();
    EXPECT_EQ(chatOperations->totalUnreadCount(), 5);
    observation->dispose();
}

}  // namespace

namespace {

class BotOperationsTests : public MessageRoadTests {
protected:
    std::size_t botUpdates() const {
        std::size_t count = 0;
        for (const auto& request : server.receivedRequests())
            count += request.method == "PATCH" && request.path.ends_with("/personal_bot");
        return count;
    }
};

TEST_F(BotOperationsTests, anEditedBotIsSavedOnTheServerAndStoredAsItAnswers) {
    startSession();
    auto task = run(botOperations->updateBot([](QZBotEntity& bot) {
        bot.name = "Nova";
        return true;
    }));
    EXPECT_NO_THROW(task.result());
    EXPECT_EQ(botUpdates(), 1u);
    MessageRoadFixture::database();
    EXPECT_EQ(QZBotEntity::myPersonalBot()->name, "Nova");

    // An edit that asks for no save sends nothing.
    auto unchanged = run(botOperations->updateBot([](QZBotEntity& bot) {
        bot.name = "Other";
        return false;
    }));
    EXPECT_NO_THROW(unchanged.result());
    EXPECT_EQ(botUpdates(), 1u);
    EXPECT_EQ(QZBotEntity::myPersonalBot()->name, "Nova");
}

TEST_F(BotOperationsTests, withoutAStoredBotThereIsNothingToEdit) {
    bool edited = false;
    auto task = run(botOperations->updateBot([&](QZBotEntity&) { return edited = true; }));
    EXPECT_THROW(task.result(), QZBotOperationsService::BotError);
    EXPECT_FALSE(edited);
}

TEST_F(BotOperationsTests, aFailedSaveIsThrownAndSearchingIsNotOffered) {
    startSession();
    server.handlers().on("PATCH", "personal_bot", [](const backend::Request&) {
        return backend::Response::json(500, R"({"error_code":2,"error_message":"Try later"})");
    });
    auto task = run(botOperations->updateBot([](QZBotEntity& bot) {
        bot.name = "Nova";
        return true;
    }));
    EXPECT_THROW(task.result(), platform::ErrorObject);
    EXPECT_EQ(QZBotEntity::myPersonalBot()->name, "Mira");

    const auto requests = server.receivedRequests().size();
    bool failed = false;
    botOperations->searchForBotsWithQuery("Mira").subscribeNextError(
        nullptr, [&](platform::ErrorObject) { failed = true; });
    EXPECT_TRUE(failed);
    EXPECT_EQ(server.receivedRequests().size(), requests);
}

}  // namespace

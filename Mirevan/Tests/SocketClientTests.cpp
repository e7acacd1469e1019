#include <BackendTesting/BackendFixture.h>

#include <Backend/ChatBackend.h>
#include <Mirevan/Networking/Socket/QZSocketClient.h>

#include <Core/ErrorObject.h>
#include <Core/UUID.h>
#include <Runtime/DispatchQueue.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

using namespace mirevan;
using nlohmann::json;

namespace {

// The services around the client, as plain values a test changes.
struct Neighbours {
    std::string userId;
    std::string authToken;
    std::string deviceId = "device-1";
    std::optional<platform::URL> url;
    bool sessionStarted = false;
    int logouts = 0;
    std::vector<platform::ErrorObject> trackedFailures;
};

class SocketClientTests : public BackendFixture {
protected:
    SocketClientTests() : chat(server) {
        account = chat.addUser("Alex");
        neighbours.userId = account.userId;
        neighbours.authToken = account.authToken;
        neighbours.url = platform::URL::parse(server.webSocketURL());
        client = QZSocketClient::make(
            {[this] { return neighbours.userId; }, [this] { return neighbours.authToken; },
             [this] { return neighbours.deviceId; }, [this] { return neighbours.url; },
             [this](const platform::ErrorObject& e) { neighbours.trackedFailures.push_back(e); }});
        client->setSession({[this] { return neighbours.sessionStarted; }, [this] { ++neighbours.logouts; }});
    }

    void connect() {
        client->connect();
        ASSERT_TRUE(waitFor([&] { return client->state() == QZSocketClientState::connected; }));
    }
    void startSession() {
        neighbours.sessionStarted = true;
        client->sessionStateDidChange(true);
    }
    std::vector<json> framesReceived() const {
        std::vector<json> frames;
        for (const auto& message : server.receivedWebSocketMessages())
            frames.push_back(json::parse(message.payload));
        return frames;
    }
    std::vector<std::string> eventNamesReceived() const {
        std::vector<std::string> names;
        for (const auto& frame : framesReceived()) names.push_back(frame["event_name"]);
        return names;
    }
    json message(const std::string& text) const {
        return {{"meta", {{"client_token", "C-" + text}, {"chat_id", account.chatId}}},
                {"content", {{"type", "text"}, {"text", text}}}};
    }

    backend::ChatBackend chat;
    backend::ChatAccount account;
    Neighbours neighbours;
    std::shared_ptr<QZSocketClient> client;
};

TEST_F(SocketClientTests, initGoesOutAtOnceInTheEnvelopeWithTheAuthOfTheMoment) {
    connect();
    std::optional<QZSocketAnswer> answer;
    client->sendEvent("init", {{"device_id", "device-1"}}, [&](const QZSocketAnswer& a) { answer = a; });
    ASSERT_TRUE(waitFor([&] { return answer.has_value(); }));

    ASSERT_FALSE(answer->error);
    EXPECT_EQ((*answer->payload)["personal_bot_id"]["id"], account.botId);
    const json frame = framesReceived().at(0);
    EXPECT_EQ(frame["event_name"], "init");
    EXPECT_EQ(frame["payload"], json({{"device_id", "device-1"}}));
    const std::string token = frame["token"];
    EXPECT_EQ(token.size(), 36u);
    EXPECT_TRUE(platform::UUID::parse(token));
    EXPECT_TRUE(std::none_of(token.begin(), token.end(), [](unsigned char c) { return std::isupper(c); }));
    EXPECT_EQ(
        frame["auth"],
        json({{"device_id", "device-1"}, {"user_id", account.userId}, {"auth_token", account.authToken}}));
    EXPECT_EQ(client->pendingRequestCount(), 0u);
}

TEST_F(SocketClientTests, authHoldsOnlyTheDeviceWithoutAUserAndAnUnauthorizedAnswerThenLogsNobodyOut) {
    neighbours.userId.clear();
    neighbours.authToken.clear();
    connect();
    std::optional<QZSocketAnswer> answer;
    client->sendEvent("init", json::object(), [&](const QZSocketAnswer& a) { answer = a; });
    ASSERT_TRUE(waitFor([&] { return answer.has_value(); }));

    EXPECT_EQ(framesReceived().at(0)["auth"], json({{"device_id", "device-1"}}));
    ASSERT_TRUE(answer->error);
    EXPECT_TRUE(answer->error->is(kQZSocketClientErrorDomain, kQZSocketServerErrorCode));
    EXPECT_EQ(neighbours.logouts, 0);
}

TEST_F(SocketClientTests, sendsWaitForTheSessionAndThenGoOutInCallOrderEachWithItsOwnToken) {
    connect();
    std::vector<std::string> answered;
    for (const char* text : {"one", "two", "three"})
        client->sendEvent("message", message(text), [&answered, text](const QZSocketAnswer& a) {
            EXPECT_FALSE(a.error);
            answered.push_back(text);
        });
    platform::RunLoop::main()->runUntilIdle();
    EXPECT_EQ(client->queuedSendCount(), 3u);
    EXPECT_TRUE(server.receivedWebSocketMessages().empty());

    startSession();
    ASSERT_TRUE(waitFor([&] { return answered.size() == 3; }));
    EXPECT_EQ(answered, (std::vector<std::string>{"one", "two", "three"}));
    const auto frames = framesReceived();
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0]["payload"]["content"]["text"], "one");
    EXPECT_EQ(frames[2]["payload"]["content"]["text"], "three");
    EXPECT_NE(frames[0]["token"], frames[1]["token"]);
}

TEST_F(SocketClientTests, everyLiveListenerGetsAnEventUntilItsOwnerGoes) {
    connect();
    startSession();
    auto postman = std::make_shared<int>(1);
    auto typing = std::make_shared<int>(2);
    std::vector<std::string> heard;
    client->addHandlerToEventNamed("message", postman,
                                   [&](const json&) { heard.push_back("first handler"); });
    client->addHandlerToEventNamed("message", postman, [&](const json& p) {
        heard.push_back("postman " + p["content"]["text"].get<std::string>());
    });
    client->addHandlerToEventNamed("message", typing, [&](const json&) { heard.push_back("typing"); });
    std::vector<std::string> signalled;
    auto signalOwner = std::make_shared<int>(3);
    client->bodySignalForEventName("message", signalOwner)
        .observeValues(
            [&](const QZSocketClient::Payload& p) { signalled.push_back((*p)["content"]["text"]); });

    bool answered = false;
    client->sendEvent("message", message("hello"), [&](const QZSocketAnswer&) { answered = true; });
    // The answer goes to its request only; the bot's reply to every listener.
    ASSERT_TRUE(waitFor([&] { return answered && heard.size() == 2 && signalled.size() == 1; }));
    EXPECT_EQ(heard, (std::vector<std::string>{"postman hello", "typing"}));
    EXPECT_EQ(signalled, std::vector<std::string>{"hello"});

    typing.reset();
    signalOwner.reset();
    heard.clear();
    chat.push(account.userId, "message", R"({"content":{"type":"text","text":"pushed"}})");
    ASSERT_TRUE(waitFor([&] { return !heard.empty(); }));
    platform::RunLoop::main()->runUntilIdle();
    EXPECT_EQ(heard, std::vector<std::string>{"postman pushed"});
    EXPECT_EQ(signalled.size(), 1u);
}

TEST_F(SocketClientTests, heldSendsNeverGoOutWithTheNextUsersAuth) {
    connect();
    std::vector<QZSocketAnswer> answers;
    auto record = [&](const QZSocketAnswer& a) { answers.push_back(a); };
    client->sendEvent("message", message("queued at logout"), record);
    client->dropQueuedSends();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(answers[0].error->is(platform::kURLErrorDomain, platform::URLError::cancelled));

    client->sendEvent("message", message("queued for Alex"), record);
    const auto next = chat.addUser("Sam");
    neighbours.userId = next.userId;
    neighbours.authToken = next.authToken;
    startSession();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_TRUE(answers[1].error->is(platform::kURLErrorDomain, platform::URLError::cancelled));
    platform::RunLoop::main()->runUntilIdle();
    EXPECT_TRUE(server.receivedWebSocketMessages().empty());
    EXPECT_EQ(client->queuedSendCount(), 0u);
}

TEST_F(SocketClientTests, aSendHeldWhileNobodyWasSignedInGoesOutWithTheFirstSession) {
    neighbours.userId.clear();
    neighbours.authToken.clear();
    std::optional<QZSocketAnswer> answer;
    client->sendEvent("application_started", json::object(), [&](const QZSocketAnswer& a) { answer = a; });
    platform::RunLoop::main()->runUntilIdle();
    EXPECT_FALSE(answer);

    neighbours.userId = account.userId;
    neighbours.authToken = account.authToken;
    connect();
    startSession();
    ASSERT_TRUE(waitFor([&] { return !server.receivedWebSocketMessages().empty(); }));
    const json frame = framesReceived().at(0);
    EXPECT_EQ(frame["event_name"], "application_started");
    EXPECT_EQ(frame["auth"]["user_id"], account.userId);
    EXPECT_FALSE(answer && answer->error);
    EXPECT_EQ(client->queuedSendCount(), 0u);
}

TEST_F(SocketClientTests, anUnauthorizedErrorLogsOutOnlyTheLoginItAnswers) {
    connect();
    startSession();
    chat.revokeToken(account.userId);
    std::optional<QZSocketAnswer> refused;
    client->sendEvent("message", message("hi"), [&](const QZSocketAnswer& a) { refused = a; });
    ASSERT_TRUE(waitFor([&] { return refused.has_value(); }));
    EXPECT_EQ(neighbours.logouts, 1);
    ASSERT_TRUE(refused->error);
    EXPECT_TRUE(refused->error->is(kQZSocketClientErrorDomain, kQZSocketServerErrorCode));
    EXPECT_EQ(refused->error->localizedFailureReason(), "User is not authorized");

    // A refusal that arrives after another user signed in leaves that user signed in.
    std::optional<QZSocketAnswer> late;
    client->sendEvent("message", message("late"), [&](const QZSocketAnswer& a) { late = a; });
    const auto next = chat.addUser("Sam");
    neighbours.userId = next.userId;
    ASSERT_TRUE(waitFor([&] { return late.has_value(); }));
    EXPECT_TRUE(late->error);
    EXPECT_EQ(neighbours.logouts, 1);
}

TEST_F(SocketClientTests, aRequestWithoutAnswerFailsWhenItsTimeLimitEnds) {
    connect();
    startSession();
    chat.setIgnoresMessages(true);
    client->setRequestTimeLimit(20);
    std::optional<QZSocketAnswer> answer;
    client->sendEvent("message", message("into the void"), [&](const QZSocketAnswer& a) { answer = a; });
    ASSERT_TRUE(waitFor([&] { return server.receivedWebSocketMessages().size() == 1; }));
    clock->advance(19);
    EXPECT_FALSE(answer);
    clock->advance(1);
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->error->is(platform::kURLErrorDomain, platform::URLError::timedOut));
    EXPECT_EQ(client->pendingRequestCount(), 0u);
}

// Whoever waits for an answer is let go when the client goes: a replayed load keeps itself alive
// until it ends.
TEST_F(SocketClientTests, aClientThatGoesEndsTheSignalsOfItsRequestsInFlightAndHeld) {
    connect();
    startSession();
    chat.setIgnoresMessages(true);
    using Event = platform::Event<QZSocketClient::Payload, platform::ErrorObject>;
    auto ended = std::make_shared<std::vector<std::string>>();
    auto record = [ended](std::string which) {
        return [ended, which](const Event& event) {
            if (event.kind() == Event::Kind::interrupted) ended->push_back(which);
        };
    };
    client->sendEventSignal("message", message("in flight")).start(record("in flight"));
    ASSERT_TRUE(waitFor([&] { return server.receivedWebSocketMessages().size() == 1; }));
    neighbours.sessionStarted = false;
    client->sendEventSignal("message", message("held")).start(record("held"));
    ASSERT_EQ(client->queuedSendCount(), 1u);

    client.reset();
    std::sort(ended->begin(), ended->end());
    EXPECT_EQ(*ended, (std::vector<std::string>{"held", "in flight"}));
}

TEST_F(SocketClientTests, theReplayedSignalAndTheAsyncSendDeliverTheAnswer) {
    connect();
    startSession();
    auto signal = client->sendEventSignal("message", message("signal"));
    std::vector<std::string> early;
    client->sendEventSignal("message", message("unkept"))
        .startWithValues([&](const QZSocketClient::Payload& p) { early.push_back((*p)["content"]["text"]); });
    ASSERT_TRUE(waitFor([&] { return early.size() == 1; }));
    early.clear();
    signal.startWithValues([&](const QZSocketClient::Payload& p) { early.push_back((*p)["status"].dump()); });
    ASSERT_TRUE(waitFor([&] { return early.size() == 1; }));
    std::vector<std::string> late;
    signal.startWithValues([&](const QZSocketClient::Payload& p) { late.push_back((*p)["status"].dump()); });
    EXPECT_EQ(late, early);
    EXPECT_EQ(server.receivedWebSocketMessages().size(), 2u);

    chat.rejectNextMessages(1);
    auto refused = run(client->send("message", message("refused")));
    EXPECT_THROW(refused.result(), platform::ErrorObject);
}

TEST_F(SocketClientTests, connectionDelayGrowsBySecondPerFailedAttemptAndResetsOnOpen) {
    neighbours.url = platform::URL::parse("wss://127.0.0.1:1/ws");
    client->connect();
    ASSERT_TRUE(waitFor([&] { return client->state() == QZSocketClientState::disconnected; }));
    for (int attempt = 2; attempt <= 3; ++attempt) {
        client->connect();
        EXPECT_EQ(client->state(), QZSocketClientState::connecting);
        clock->advance(client->connectionDelay());
        ASSERT_TRUE(waitFor([&] { return client->state() == QZSocketClientState::disconnected; }));
    }
    EXPECT_EQ(client->connectionDelay(), 3);
    EXPECT_EQ(neighbours.trackedFailures.size(), 3u);

    platform::NotificationCenter::defaultCenter().post(
        std::string(kQZApplicationDidBecomeActiveNotification));
    platform::RunLoop::main()->runUntilIdle();
    EXPECT_EQ(client->connectionDelay(), 0);

    client->setConnectionDelay(2);
    neighbours.url = platform::URL::parse(server.webSocketURL());
    client->connect();
    client->connect();  // already connecting: nothing more
    clock->advance(2);
    ASSERT_TRUE(waitFor([&] { return client->state() == QZSocketClientState::connected; }));
    EXPECT_EQ(client->connectionDelay(), 0);
    EXPECT_EQ(server.acceptedConnections(), 1u);

    client->disconnect();
    ASSERT_TRUE(waitFor([&] { return client->state() == QZSocketClientState::disconnected; }));
    EXPECT_EQ(client->connectionDelay(), 0);
}

TEST_F(SocketClientTests, aDisconnectDuringTheConnectionDelayCallsTheAttemptOff) {
    client->setConnectionDelay(2);
    client->connect();
    ASSERT_EQ(client->state(), QZSocketClientState::connecting);
    client->disconnect();
    EXPECT_EQ(client->state(), QZSocketClientState::disconnected);

    clock->advance(5);
    platform::RunLoop::main()->runUntilIdle();
    EXPECT_EQ(client->state(), QZSocketClientState::disconnected);
    EXPECT_EQ(server.acceptedConnections(), 0u);

    client->connect();  // a later connect still goes out, after its own delay
    clock->advance(2);
    ASSERT_TRUE(waitFor([&] { return client->state() == QZSocketClientState::connected; }));
    EXPECT_EQ(server.acceptedConnections(), 1u);
}

TEST_F(SocketClientTests, aDroppedConnectionIsAFailureThatEndsItsRequestsAndHeldSendsOnce) {
    connect();
    chat.push(account.userId, "noop", "{}");  // nobody has spoken yet: nothing to push to
    client->sendEvent("init", json::object());
    ASSERT_TRUE(waitFor([&] { return server.receivedWebSocketMessages().size() == 1; }));
    chat.setIgnoresMessages(true);
    std::vector<QZSocketAnswer> ends;
    const auto record = [&](const QZSocketAnswer& answer) { ends.push_back(answer); };
    startSession();
    client->sendEvent("message", message("in flight"), record);
    neighbours.sessionStarted = false;  // the session closes: the next send is held for the next one
    client->sendEvent("message", message("held for the session"), record);
    ASSERT_TRUE(waitFor([&] { return server.receivedWebSocketMessages().size() == 2; }));
    EXPECT_EQ(client->queuedSendCount(), 1u);
    chat.dropConnections();
    ASSERT_TRUE(waitFor([&] { return client->state() == QZSocketClientState::disconnected; }));
    EXPECT_EQ(client->connectionDelay(), 1);

    ASSERT_EQ(ends.size(), 2u);
    for (const auto& end : ends)
        EXPECT_TRUE(end.error &&
                    end.error->is(platform::kURLErrorDomain, platform::URLError::networkConnectionLost));
    EXPECT_EQ(client->pendingRequestCount(), 0u);
    EXPECT_EQ(client->queuedSendCount(), 0u);
    clock->advance(QZSocketClient::kDefaultRequestTimeLimit);
    platform::RunLoop::main()->runUntilIdle();
    EXPECT_EQ(ends.size(), 2u);  // the time limit of a request that has ended does nothing
}

// Frames the server sends as it likes, to see what reaches the listeners.
class SocketClientFrameTests : public BackendFixture {
protected:
    SocketClientFrameTests() {
        server.setWebSocketHandler(
            [this](backend::WebSocketPeer& peer, const backend::WebSocketMessage& received) {
                const json request = json::parse(received.payload);
                for (auto frame : script) {
                    frame.payload = replaceToken(frame.payload, request["token"]);
                    peer.send(frame);
                }
            });
        client = QZSocketClient::make({[] { return std::string("u1"); },
                                       [] { return std::string("t1"); },
                                       [] { return std::string("d1"); },
                                       [this] { return platform::URL::parse(server.webSocketURL()); },
                                       {}});
        client->setSession({[] { return true; }, [this] { ++logouts; }});
        client->addHandlerToEventNamed("news", owner, [this](const json& p) { news.push_back(p.dump()); });
    }
    static std::string replaceToken(std::string text, const std::string& token) {
        for (auto at = text.find("$TOKEN"); at != std::string::npos; at = text.find("$TOKEN"))
            text.replace(at, 6, token);
        return text;
    }
    // Sends one request and waits until the server's frames (ending with a "news" marker) are in.
    std::optional<QZSocketAnswer> exchange() {
        script.push_back({false, R"({"event_name":"news","payload":"end"})"});
        client->connect();
        EXPECT_TRUE(waitFor([&] { return client->state() == QZSocketClientState::connected; }));
        std::optional<QZSocketAnswer> answer;
        client->sendEvent("ask", json::object(), [&](const QZSocketAnswer& a) { answer = a; });
        EXPECT_TRUE(waitFor([&] { return !news.empty() && news.back() == "\"end\""; }));
        news.pop_back();
        return answer;
    }

    std::vector<backend::WebSocketMessage> script;
    std::shared_ptr<QZSocketClient> client;
    std::shared_ptr<int> owner = std::make_shared<int>(0);
    std::vector<std::string> news;
    int logouts = 0;
};

TEST_F(SocketClientFrameTests, answersAndErrorEventsReachTheirRequest) {
    struct Case {
        const char* name;
        const char* frame;
        bool fails;
        std::optional<std::string> payload;
        std::optional<std::string> reason;
    };
    const Case cases[] = {
        {"payload", R"({"event_name":"ask","token":"$TOKEN","payload":{"ok":1}})", false, R"({"ok":1})", {}},
        {"null payload", R"({"event_name":"ask","token":"$TOKEN","payload":null})", false, "null", {}},
        {"no payload", R"({"event_name":"ask","token":"$TOKEN"})", false, std::nullopt, {}},
        {"error",
         R"({"event_name":"error","token":"$TOKEN","payload":{"error_code":5,"error_message":"nope"}})",
         true,
         {},
         "nope"},
        {"error with null payload",
         R"({"event_name":"error","token":"$TOKEN","payload":null})",
         true,
         {},
         std::nullopt},
        {"error without payload", R"({"event_name":"error","token":"$TOKEN"})", true, {}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        script = {{true, c.frame}};
        client->disconnect();
        waitFor([&] { return client->state() == QZSocketClientState::disconnected; });
        const auto answer = exchange();
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->error.has_value(), c.fails);
        if (c.fails) {
            EXPECT_TRUE(answer->error->is(kQZSocketClientErrorDomain, kQZSocketServerErrorCode));
            EXPECT_EQ(answer->error->localizedFailureReason(), c.reason);
        } else {
            EXPECT_EQ(answer->payload ? std::optional<std::string>(answer->payload->dump()) : std::nullopt,
                      c.payload);
        }
    }
    EXPECT_TRUE(news.empty());
    EXPECT_EQ(logouts, 0);
}

TEST_F(SocketClientFrameTests, malformedFramesAreDroppedAndASecondAnswerGoesToTheListeners) {
    // Frames nested far past any real answer: refused while parsing, logged and dropped like any
    // malformed frame (the one without an event name once overflowed the stack while being logged).
    const std::string deepArrays = std::string(40'000, '[') + std::string(40'000, ']');
    std::string deepObjects;
    for (int i = 0; i < 40'000; ++i) deepObjects += R"({"x":)";
    deepObjects += "1" + std::string(40'000, '}');
    script = {{false, "not json"},
              {false, deepArrays},
              {false, R"({"payload":)" + deepObjects + "}"},
              {false, R"({"event_name":"news","payload":)" + deepArrays + "}"},
              {false, R"({"payload":{"x":1}})"},
              {false, R"({"event_name":"","payload":{"x":1}})"},
              {false, "null"},
              {false, R"({"event_name":"news"})"},
              {false, R"({"event_name":"news","token":"$TOKEN","payload":"answer"})"},
              {true, R"({"event_name":"news","token":"$TOKEN","payload":"again"})"}};
    const auto answer = exchange();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->payload->dump(), "\"answer\"");
    EXPECT_EQ(news, std::vector<std::string>{"\"again\""});
}

TEST_F(SocketClientFrameTests, anUnauthorizedErrorWithoutTokenLogsOutTheUserOfTheConnection) {
    script = {{false, R"({"event_name":"error","payload":{"error_code":1,"error_message":"expired"}})"}};
    exchange();
    EXPECT_EQ(logouts, 1);
}

}  // namespace

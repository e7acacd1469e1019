#include <BackendTesting/BackendFixture.h>

#include <MirevanApi/Socket/SocketApiClient.h>

#include <Core/ErrorObject.h>

#include <nlohmann/json.hpp>

#include <atomic>
#include <mutex>

using namespace mirevan;
using mirevan::backend::WebSocketMessage;
using mirevan::backend::WebSocketPeer;

namespace {

struct Text {
    std::string text;
    template <class C>
    void coding(C& c) {
        c("text", text);
    }
};

struct Echo : SocketApiRequestDefaults {
    using Payload = Text;
    using ResponsePayload = Text;
    static constexpr const char* eventName = "echo";
    Payload payload;
};

struct Silent {
    using Payload = Text;
    using ResponsePayload = Text;
    static constexpr const char* eventName = "silent";
    Payload payload;
    double timeout() const { return 5; }
};

struct Refused : SocketApiRequestDefaults {
    using Payload = EmptySocketApiEventPayload;
    using ResponsePayload = Text;
    static constexpr const char* eventName = "refused";
    Payload payload;
};

struct Note {
    using Payload = Text;
    static constexpr const char* eventName = "note";
    Payload payload;
};

struct Drop {
    using Payload = EmptySocketApiEventPayload;
    static constexpr const char* eventName = "drop";
    Payload payload;
};

struct Size {
    int size = 0;
    template <class C>
    void coding(C& c) {
        c("size", size);
    }
};

// Asks the server for a "note" event whose text has `size` characters.
struct Flood {
    using Payload = Size;
    static constexpr const char* eventName = "flood";
    Payload payload;
};

class Identity final : public SocketApiUserIdentity {
public:
    std::string deviceId() const override { return "dev"; }
    std::string userId() const override { return ""; }
    platform::Task<std::optional<std::string>> authToken() const override { co_return std::nullopt; }
};

class SocketApiClientTests : public BackendFixture {
protected:
    SocketApiClientTests() {
        server.setWebSocketHandler([this](WebSocketPeer& peer, const WebSocketMessage& message) {
            auto envelope = nlohmann::json::parse(message.payload);
            {
                std::lock_guard lock(mutex);
                envelopes.push_back(envelope);
            }
            const auto name = envelope["event_name"].get<std::string>();
            const auto token = envelope["token"];
            if (name == "echo") {
                peer.send({true,
                           nlohmann::json{
                               {"event_name", "echo"}, {"token", token}, {"payload", envelope["payload"]}}
                               .dump()});
                // Also broadcast as a text frame without a token.
                peer.send({false,
                           nlohmann::json{
                               {"event_name", "note"}, {"token", nullptr}, {"payload", {{"text", "fyi"}}}}
                               .dump()});
            } else if (name == "refused") {
                peer.send(
                    {true, nlohmann::json{{"event_name", "error"},
                                          {"token", token},
                                          {"payload", {{"error_code", 1}, {"error_message", "Not allowed"}}}}
                               .dump()});
            } else if (name == "drop") {
                peer.drop();
            } else if (name == "flood") {
                const std::size_t size = envelope["payload"]["size"].get<std::size_t>();
                peer.send({false, nlohmann::json{{"event_name", "note"},
                                                 {"token", nullptr},
                                                 {"payload", {{"text", std::string(size, 'x')}}}}
                                      .dump()});
            }
        });
    }

    template <class T>
    platform::Task<T> await(platform::Task<T> task) {
        return run(std::move(task));
    }

    std::mutex mutex;
    std::vector<nlohmann::json> envelopes;
    std::vector<std::string> events;
    std::shared_ptr<SocketApiClient> client =
        SocketApiClient::make(*platform::URL::parse(server.webSocketURL()), std::make_shared<Identity>(), {},
                              {}, [this](const std::string& name, const AnalyticsProperties& p) {
                                  events.push_back(name + " " + std::get<std::string>(p.at("connection")));
                              });
};

platform::Task<std::optional<Text>> nextNote(platform::AsyncStream<Text>* stream) {
    co_return co_await stream->next();
}

}  // namespace

TEST_F(SocketApiClientTests, RequestsAreAnsweredByTokenAndEventsReachListeners) {
    client->connect();
    ASSERT_TRUE(waitFor([&] { return client->isConnected(); }));
    auto notes = client->listen<Note>();
    clock->settle();

    const auto answer = await(client->sendRequest(Echo{{}, {"hello"}})).result();
    EXPECT_EQ(answer.text, "hello");
    auto note = await(nextNote(&notes)).result();
    ASSERT_TRUE(note);
    EXPECT_EQ(note->text, "fyi");

    std::lock_guard lock(mutex);
    ASSERT_EQ(envelopes.size(), 1u);
    const auto& envelope = envelopes[0];
    EXPECT_EQ(envelope["event_name"], "echo");
    const auto token = envelope["token"].get<std::string>();
    EXPECT_EQ(token.size(), 36u);
    EXPECT_EQ(token, platform::UUID::parse(token)->uuidString());
    EXPECT_EQ(envelope["auth"], (nlohmann::json{{"device_id", "dev"}, {"user_id", ""}}));
}

TEST_F(SocketApiClientTests, AnErrorAnswerFailsTheRequestWithItsTextMessage) {
    // connect() only starts connecting: a request made before the connection is there fails with
    // "not connected".
    client->connect();
    ASSERT_TRUE(waitFor([&] { return client->isConnected(); }));
    auto refused = await(client->sendRequest(Refused{}));
    try {
        refused.result();
        FAIL();
    } catch (const SocketApiError& e) {
        EXPECT_EQ(e.errorCode, SocketApiError::ErrorCode::unauthorized);
        EXPECT_EQ(e.errorMessage, "Not allowed");
    }
    std::lock_guard lock(mutex);
    EXPECT_EQ(envelopes.back()["payload"], nlohmann::json::object());
}

TEST_F(SocketApiClientTests, AnUnansweredRequestTimesOutOnTheClock) {
    client->connect();
    ASSERT_TRUE(waitFor([&] { return client->isConnected(); }));
    auto task = client->sendRequest(Silent{{"?"}});
    task.start(platform::DispatchQueue::main());
    ASSERT_TRUE(waitFor([&] {
        std::lock_guard lock(mutex);
        return envelopes.size() == 1;
    }));
    clock->advance(5);
    ASSERT_TRUE(waitFor([&] { return task.isDone(); }));
    EXPECT_THROW(task.result(), platform::TimeoutError);
}

TEST_F(SocketApiClientTests, SendingBeforeConnectingFailsWithNotConnected) {
    EXPECT_THROW(await(client->send(Note{{"x"}})).result(), WebSocketConnection::NotConnectedError);
}

TEST_F(SocketApiClientTests, ADroppedConnectionClearsTheFlagAndLaterSendsFail) {
    client->connect();
    ASSERT_TRUE(waitFor([&] { return client->isConnected(); }));
    await(client->send(Drop{})).result();
    ASSERT_TRUE(waitFor([&] { return !client->isConnected(); }));
    clock->settle();
    // The platform reports a socket the peer dropped as "not connected": not a backend failure.
    EXPECT_TRUE(events.empty());
    EXPECT_THROW(await(client->send(Note{{"late"}})).result(), WebSocketConnection::NotConnectedError);
}

TEST_F(SocketApiClientTests, AFrameOverTheSizeLimitClosesTheSocketWith1009) {
    client->connect();
    ASSERT_TRUE(waitFor([&] { return client->isConnected(); }));
    auto notes = client->listen<Note>();
    clock->settle();
    constexpr int kLimit = static_cast<int>(SocketApiClient::maximumFrameSize);

    await(client->send(Flood{{kLimit - 1024}})).result();
    auto note = await(nextNote(&notes)).result();
    ASSERT_TRUE(note);
    EXPECT_EQ(note->text.size(), static_cast<std::size_t>(kLimit - 1024));

    await(client->send(Flood{{kLimit}})).result();
    ASSERT_TRUE(waitFor([&] { return !client->isConnected(); }));
    EXPECT_TRUE(waitFor([&] { return server.receivedCloseCodes() == std::vector<std::uint16_t>{1009}; }));
}

TEST(SocketApiErrorTests, DecodesCodesAndTextMessages) {
    platform::JSONDecoder decoder;
    auto empty = decoder.decode<SocketApiError>(std::string_view("{}"));
    EXPECT_FALSE(empty.errorCode);
    EXPECT_FALSE(empty.errorMessage);
    for (const char* code : {"-1", "0", "5", "401"})
        EXPECT_EQ(
            decoder.decode<SocketApiError>(std::string_view(std::string(R"({"error_code":)") + code + "}"))
                .errorCode,
            SocketApiError::ErrorCode::unknown)
            << code;
    EXPECT_EQ(
        decoder.decode<SocketApiError>(std::string_view(R"({"error_code":1,"error_message":"m"})")).errorCode,
        SocketApiError::ErrorCode::unauthorized);
    EXPECT_THROW(decoder.decode<SocketApiError>(std::string_view(R"({"error_code":"1"})")),
                 platform::DecodingError);
    EXPECT_NO_THROW(decoder.decode<EmptySocketApiEventPayload>(std::string_view("[1]")));
}

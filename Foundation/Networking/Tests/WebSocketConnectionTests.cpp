#include <BackendTesting/BackendFixture.h>

#include <Networking/WebSocketConnection.h>

#include <Core/ErrorObject.h>
#include <Net/NetworkPathMonitor.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <mutex>
#include <random>

using namespace mirevan;

namespace {

// Records reports as short texts.
class Recorder final : public WebSocketConnectionDelegate {
public:
    void webSocketDidConnect(WebSocketConnection&) override { add("connected"); }
    void webSocketDidDisconnect(WebSocketConnection&, std::uint16_t code,
                                std::optional<platform::Data> reason) override {
        add("disconnected " + std::to_string(code) + (reason ? " " + reason->toString() : ""));
    }
    void webSocketViabilityDidChange(WebSocketConnection&, bool) override {}
    void webSocketDidMigrateToBetterPath(WebSocketConnection&) override { add("migrated"); }
    void webSocketDidFailToMigrateToBetterPath(WebSocketConnection&, std::exception_ptr) override {
        add("migration failed");
    }
    void webSocketDidReceiveError(WebSocketConnection&, std::exception_ptr error) override {
        const auto object = platform::errorAs<platform::ErrorObject>(error);
        add(object ? "error " + std::to_string(object->code()) : "error");
    }
    void webSocketDidReceivePong(WebSocketConnection&) override { add("pong"); }
    void webSocketDidReceiveMessage(WebSocketConnection&, const std::string& text) override {
        add("text " + text);
    }
    void webSocketDidReceiveMessage(WebSocketConnection&, const platform::Data& data) override {
        add("data " + data.toString());
    }

    std::vector<std::string> all() {
        std::lock_guard lock(mutex_);
        return events_;
    }
    bool has(const std::string& event) {
        auto list = all();
        return std::find(list.begin(), list.end(), event) != list.end();
    }

private:
    void add(std::string event) {
        std::lock_guard lock(mutex_);
        events_.push_back(std::move(event));
    }
    std::mutex mutex_;
    std::vector<std::string> events_;
};

class WebSocketConnectionTests : public BackendFixture {
protected:
    WebSocketConnectionTests() {
        server.setWebSocketHandler([](backend::WebSocketPeer& peer,
                                      const backend::WebSocketMessage& message) {
            if (message.payload == "drop") {
                peer.drop();
            } else if (message.payload.starts_with("burst ")) {
                // "burst <count> <code>": that many messages, then a close with that code at once.
                const auto space = message.payload.find(' ', 6);
                const int count = std::stoi(message.payload.substr(6, space - 6));
                for (int i = 0; i < count; ++i) peer.send({false, "m" + std::to_string(i)});
                peer.close(static_cast<std::uint16_t>(std::stoi(message.payload.substr(space + 1))), "bye");
            } else {
                peer.send(message);
            }
        });
        connection->setDelegate(recorder);
    }
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    std::shared_ptr<WebSocketConnection> connection =
        WebSocketConnection::make(*platform::URL::parse(server.webSocketURL()));
};

}  // namespace

TEST_F(WebSocketConnectionTests, SchemeChoosesTcpOrTls) {
    EXPECT_FALSE(
        WebSocketConnection::make(*platform::URL::parse("ws://127.0.0.1:1/x"))->parameters().usesTLS);
    EXPECT_TRUE(
        WebSocketConnection::make(*platform::URL::parse("wss://127.0.0.1:1/x"))->parameters().usesTLS);
    EXPECT_TRUE(
        WebSocketConnection::make(*platform::URL::parse("other://127.0.0.1:1/x"))->parameters().usesTLS);
}

TEST_F(WebSocketConnectionTests, MessagesFlowBothWaysAndNormalClosureIsReported) {
    run(connection->connect()).result();
    EXPECT_TRUE(connection->isConnected());
    ASSERT_TRUE(waitFor([&] { return recorder->has("connected"); }));
    run(connection->send(std::string("hi"))).result();
    run(connection->send(platform::Data("bin"))).result();
    ASSERT_TRUE(waitFor([&] { return recorder->has("text hi") && recorder->has("data bin"); }));

    run(connection->disconnect(1000)).result();
    ASSERT_TRUE(waitFor([&] { return recorder->has("disconnected 1000"); }));
    EXPECT_FALSE(connection->isConnected());
    EXPECT_THROW(run(connection->send(std::string("late"))).result(), WebSocketConnection::NotConnectedError);
}

TEST_F(WebSocketConnectionTests, ANewConnectionStartsCleanAfterAnIntentionalDisconnect) {
    run(connection->connect()).result();
    ASSERT_TRUE(waitFor([&] { return recorder->has("connected"); }));
    run(connection->disconnect(1000)).result();
    ASSERT_TRUE(waitFor([&] { return recorder->has("disconnected 1000"); }));

    // Reconnect; when the peer drops this connection the error is reported and the recorded close
    // says "going away": nothing of the earlier intentional close leaks into the new connection.
    run(connection->connect()).result();
    ASSERT_TRUE(waitFor([&] { return recorder->all().back() == "connected"; }));
    run(connection->send(std::string("drop"))).result();
    ASSERT_TRUE(waitFor([&] { return !connection->isConnected(); }));
    ASSERT_TRUE(
        waitFor([&] { return recorder->has("disconnected 1001 The websocket disconnected unexpectedly"); }));
    EXPECT_TRUE(recorder->has("error " + std::to_string(platform::POSIXErrorCode::socketNotConnected)));
}

TEST_F(WebSocketConnectionTests, ABetterPathMigratesAndTheReplacedConnectionStaysSilent) {
    run(connection->connect()).result();
    ASSERT_TRUE(waitFor([&] { return recorder->has("connected"); }));
    platform::net::NetworkPath wifi;
    wifi.availableInterfaces = {platform::net::NetworkPath::InterfaceType::wifi};
    platform::net::NetworkPathScope path(wifi);
    ASSERT_TRUE(waitFor([&] { return recorder->has("migrated") || recorder->has("migration failed"); }));
    EXPECT_TRUE(recorder->has("migrated"));
    EXPECT_EQ(server.acceptedConnections(), 2u);

    run(connection->send(std::string("after"))).result();
    ASSERT_TRUE(waitFor([&] { return recorder->has("text after"); }));
    clock->settle();
    for (const auto& event : recorder->all())
        EXPECT_EQ(event.rfind("disconnected", 0), std::string::npos) << event;
    EXPECT_TRUE(connection->isConnected());
}

TEST_F(WebSocketConnectionTests, APeersLastMessagesAndCloseCodeAreReportedBeforeTheDisconnect) {
    std::mt19937 random(1217);
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const int count = std::uniform_int_distribution<int>(1, 3)(random);
        const int code = std::uniform_int_distribution<int>(4000, 4999)(random);
        run(connection->connect()).result();
        ASSERT_TRUE(waitFor([&] {
            const auto all = recorder->all();
            return !all.empty() && all.back() == "connected";
        }));
        const std::size_t start = recorder->all().size();

        run(connection->send("burst " + std::to_string(count) + " " + std::to_string(code))).result();
        ASSERT_TRUE(waitFor([&] { return !connection->isConnected(); }));
        clock->settle();
        const auto all = recorder->all();
        const std::vector<std::string> events(all.begin() + static_cast<std::ptrdiff_t>(start), all.end());
        std::vector<std::string> expected;
        for (int i = 0; i < count; ++i) expected.push_back("text m" + std::to_string(i));
        expected.push_back("disconnected " + std::to_string(code) + " bye");
        ASSERT_EQ(events, expected);
    }
}

TEST_F(WebSocketConnectionTests, AServerThatNeverAnswersTheHandshakeEndsTheConnectionWithATimeOut) {
    // A listener that never accepts: the TCP connection is made, the TLS handshake never answered.
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    listen(listener, 4);
    socklen_t length = sizeof address;
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    auto stalled = WebSocketConnection::make(
        *platform::URL::parse("wss://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/ws"));
    stalled->setDelegate(recorder);

    run(stalled->connect()).result();
    ASSERT_TRUE(waitFor([&] {
        clock->advance(31);
        return !stalled->isConnected();
    }));
    clock->settle();
    EXPECT_TRUE(recorder->has("error " + std::to_string(platform::POSIXErrorCode::timedOut)));
    close(listener);
}

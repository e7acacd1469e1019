#include <BackendTesting/BackendFixture.h>

#include <Networking/WebSocketConnection.h>

#include <Core/ErrorObject.h>
#include <Net/NetworkPathMonitor.h>

#include <mutex>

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
        server.setWebSocketHandler(
            [](backend::WebSocketPeer& peer, const backend::WebSocketMessage& message) {
                if (message.payload == "drop")
                    peer.drop();
                else
                    peer.send(message);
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

#include "LocalBackend.h"

#include <Net/NetworkConnection.h>
#include <Net/NetworkPathMonitor.h>

#include <Runtime/DispatchQueue.h>
#include <Runtime/ManualClock.h>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <random>
#include <vector>

using namespace platform;
using namespace platform::net;
using mirevan::backend::WebSocketMessage;
using mirevan::backend::WebSocketPeer;

namespace {

// A loopback port whose listener never accepts: the kernel completes connections into its queue and
// nothing ever answers them. With a full queue, further connection attempts get no answer at all.
class UnansweredListener {
public:
    explicit UnansweredListener(bool fullQueue) {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(listener_, 0);
        socklen_t length = sizeof address;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        if (fullQueue) {
            filler_ = socket(AF_INET, SOCK_STREAM, 0);
            connect(filler_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        }
    }
    ~UnansweredListener() {
        if (filler_ >= 0) close(filler_);
        close(listener_);
    }
    std::string url(const char* scheme) const {
        return std::string(scheme) + "://127.0.0.1:" + std::to_string(port_) + "/ws";
    }

private:
    int listener_ = -1;
    int filler_ = -1;
    std::uint16_t port_ = 0;
};

struct Received {
    std::optional<Data> content;
    std::optional<ContentContext> context;
    std::optional<ErrorObject> error;
};

class NetworkConnectionTests : public ::testing::Test {
protected:
    std::shared_ptr<NetworkConnection> open(const std::string& url,
                                            ConnectionParameters parameters = ConnectionParameters::tls()) {
        auto connection = NetworkConnection::make(*URL::parse(url), parameters);
        connection->setStateUpdateHandler([this](const ConnectionState& state) { states_.push_back(state); });
        connection->setViabilityUpdateHandler([this](bool viable) { viability_.push_back(viable); });
        connection->setBetterPathUpdateHandler([this](bool better) { betterPaths_.push_back(better); });
        connection->start(DispatchQueue::main());
        return connection;
    }
    std::shared_ptr<NetworkConnection> openReady() {
        auto connection = open(server_.webSocketURL());
        EXPECT_TRUE(waitFor([&] { return lastKind() == ConnectionState::Kind::ready; }))
            << states_.back().description();
        return connection;
    }
    ConnectionState::Kind lastKind() const {
        return states_.empty() ? ConnectionState::Kind::setup : states_.back().kind;
    }
    Received receive(NetworkConnection& connection) {
        std::optional<Received> result;
        connection.receiveMessage([&](auto content, auto context, bool, auto error) {
            result = Received{std::move(content), std::move(context), std::move(error)};
        });
        EXPECT_TRUE(waitFor([&] { return result.has_value(); }));
        return result.value_or(Received{});
    }
    std::optional<ErrorObject> send(NetworkConnection& connection, std::string_view bytes,
                                    WebSocketMetadata metadata) {
        std::optional<std::optional<ErrorObject>> result;
        connection.send(Data(bytes), ContentContext{"test", {std::move(metadata)}}, true,
                        [&](std::optional<ErrorObject> error) { result = std::move(error); });
        EXPECT_TRUE(waitFor([&] { return result.has_value(); }));
        return result.value_or(std::nullopt);
    }
    static WebSocketMetadata metadata(WebSocketOpcode opcode, std::uint16_t closeCode = 1000) {
        WebSocketMetadata metadata;
        metadata.opcode = opcode;
        metadata.closeCode = closeCode;
        return metadata;
    }

    LocalBackend backend_;
    mirevan::backend::Server& server_ = backend_.server;
    std::vector<ConnectionState> states_;
    std::vector<bool> viability_;
    std::vector<bool> betterPaths_;
};

}  // namespace

TEST_F(NetworkConnectionTests, WholeMessagesTravelWithTheirOpcodes) {
    auto connection = openReady();
    EXPECT_EQ(states_.front().kind, ConnectionState::Kind::preparing);
    EXPECT_EQ(viability_, std::vector<bool>{true});

    EXPECT_FALSE(send(*connection, "héllo", metadata(WebSocketOpcode::text)));
    auto text = receive(*connection);
    ASSERT_TRUE(text.content && text.context) << (text.error ? text.error->localizedDescription() : "");
    EXPECT_EQ(text.content->toString(), "héllo");
    EXPECT_EQ(text.context->webSocketMetadata()->opcode, WebSocketOpcode::text);

    const std::string large(300 * 1024, '\x01');
    EXPECT_FALSE(send(*connection, large, metadata(WebSocketOpcode::binary)));
    auto binary = receive(*connection);
    ASSERT_TRUE(binary.content);
    EXPECT_EQ(binary.content->size(), large.size());
    EXPECT_EQ(binary.context->webSocketMetadata()->opcode, WebSocketOpcode::binary);
    EXPECT_TRUE(server_.receivedWebSocketMessages().at(1).binary);
}

TEST_F(NetworkConnectionTests, PlainTcpParametersSpeakWithoutTls) {
    auto connection = open(server_.plainWebSocketURL(), ConnectionParameters::tcp());
    ASSERT_TRUE(waitFor([&] { return lastKind() == ConnectionState::Kind::ready; }))
        << states_.back().description();
    EXPECT_FALSE(send(*connection, "plain", metadata(WebSocketOpcode::text)));
    EXPECT_EQ(receive(*connection).content->toString(), "plain");
}

TEST_F(NetworkConnectionTests, PingIsAnsweredThroughThePongHandler) {
    auto connection = openReady();
    bool ponged = false;
    auto ping = metadata(WebSocketOpcode::ping);
    ping.setPongHandler(DispatchQueue::main(), [&](std::optional<ErrorObject> error) {
        EXPECT_FALSE(error);
        ponged = true;
    });
    EXPECT_FALSE(send(*connection, "ping", ping));
    EXPECT_TRUE(waitFor([&] { return ponged; }));
    EXPECT_TRUE(waitFor([&] { return server_.receivedPings() == 1; }));
}

TEST_F(NetworkConnectionTests, ClosingWithACodeEndsWithThePeersCloseMessage) {
    auto connection = openReady();
    EXPECT_FALSE(send(*connection, "", metadata(WebSocketOpcode::close, 4000)));
    auto closed = receive(*connection);

    ASSERT_TRUE(closed.context) << closed.error->code() << " "
                                << closed.error->localizedFailureReason().value_or("");
    EXPECT_EQ(closed.context->webSocketMetadata()->opcode, WebSocketOpcode::close);
    EXPECT_EQ(closed.context->webSocketMetadata()->closeCode, 4000);
    EXPECT_TRUE(waitFor([&] { return lastKind() == ConnectionState::Kind::cancelled; }));
    EXPECT_TRUE(waitFor([&] { return server_.receivedCloseCodes() == std::vector<std::uint16_t>{4000}; }));
}

TEST_F(NetworkConnectionTests, PeerCloseArrivesWithItsCodeAndReason) {
    server_.setWebSocketHandler(
        [](WebSocketPeer& peer, const WebSocketMessage&) { peer.close(4001, "bye now"); });
    auto connection = openReady();
    send(*connection, "close me", metadata(WebSocketOpcode::text));
    auto closed = receive(*connection);

    ASSERT_TRUE(closed.context);
    EXPECT_EQ(closed.context->webSocketMetadata()->closeCode, 4001);
    EXPECT_EQ(closed.content->toString(), "bye now");
    EXPECT_TRUE(waitFor([&] { return lastKind() == ConnectionState::Kind::cancelled; }));

    auto after = receive(*connection);
    ASSERT_TRUE(after.error);
    EXPECT_TRUE(after.error->is(kPOSIXErrorDomain, POSIXErrorCode::canceled));
}

TEST_F(NetworkConnectionTests, DroppedSocketFailsTheReceiveAndTheConnection) {
    server_.setWebSocketHandler([](WebSocketPeer& peer, const WebSocketMessage&) { peer.drop(); });
    auto connection = openReady();
    send(*connection, "drop me", metadata(WebSocketOpcode::text));
    auto failed = receive(*connection);

    ASSERT_TRUE(failed.error);
    EXPECT_TRUE(failed.error->is(kPOSIXErrorDomain, POSIXErrorCode::socketNotConnected))
        << failed.error->domain() << " " << failed.error->code();
    EXPECT_TRUE(waitFor([&] { return lastKind() == ConnectionState::Kind::failed; }));
    EXPECT_TRUE(states_.back().error->is(kPOSIXErrorDomain, POSIXErrorCode::socketNotConnected));
    EXPECT_TRUE(send(*connection, "late", metadata(WebSocketOpcode::text)).has_value());
}

TEST_F(NetworkConnectionTests, CancelEndsPendingReceivesWithCanceled) {
    auto connection = openReady();
    std::optional<ErrorObject> error;
    connection->receiveMessage([&](auto, auto, bool, auto failure) { error = failure; });
    connection->cancel();

    EXPECT_TRUE(waitFor([&] { return error.has_value(); }));
    EXPECT_TRUE(error->is(kPOSIXErrorDomain, POSIXErrorCode::canceled));
    EXPECT_EQ(lastKind(), ConnectionState::Kind::cancelled);
}

TEST_F(NetworkConnectionTests, ConnectFailuresCarryTheirDomain) {
    auto closedPort = [] {
        mirevan::backend::Server gone;
        gone.start();
        return gone.port();
    }();
    auto refused = open("wss://127.0.0.1:" + std::to_string(closedPort) + "/ws");
    ASSERT_TRUE(waitFor([&] { return lastKind() == ConnectionState::Kind::failed; }));
    EXPECT_TRUE(states_.back().error->is(kPOSIXErrorDomain, POSIXErrorCode::connectionRefused));

    states_.clear();
    unsetenv("MIREVAN_EXTRA_CA");
    auto untrusted = open(server_.webSocketURL());
    ASSERT_TRUE(waitFor([&] { return lastKind() == ConnectionState::Kind::failed; }));
    EXPECT_EQ(states_.back().error->domain(), kNetworkTLSErrorDomain);
    EXPECT_TRUE(isNetworkError(*states_.back().error));
}

TEST_F(NetworkConnectionTests, FollowsTheNetworkPath) {
    NetworkPathScope offline(NetworkPath::offline());
    auto connection = open(server_.webSocketURL());
    ASSERT_TRUE(waitFor([&] { return lastKind() == ConnectionState::Kind::waiting; }));
    EXPECT_TRUE(states_.back().error->is(kPOSIXErrorDomain, POSIXErrorCode::networkDown));

    NetworkPathMonitor::shared().setPath(NetworkPath{});
    ASSERT_TRUE(waitFor([&] { return lastKind() == ConnectionState::Kind::ready; }));

    NetworkPathMonitor::shared().setPath(NetworkPath::offline());
    ASSERT_TRUE(waitFor([&] { return viability_ == std::vector<bool>{true, false}; }));
    NetworkPathMonitor::shared().setPath(NetworkPath{});
    ASSERT_TRUE(waitFor([&] { return viability_.size() == 3; }));
    NetworkPathMonitor::shared().setPath(
        NetworkPath{NetworkPath::Status::satisfied, {NetworkPath::InterfaceType::wifi}});
    EXPECT_TRUE(waitFor([&] { return betterPaths_ == std::vector<bool>{true}; }));
}

TEST_F(NetworkConnectionTests, EveryMessageAndThePeersCloseArriveBeforeTheEndState) {
    // The peer sends a few messages and closes at once; a receive loop that stops at the end state,
    // as every client of the connection runs one, must still see all of it, in order.
    server_.setWebSocketHandler([](WebSocketPeer& peer, const WebSocketMessage& message) {
        const int count = std::stoi(message.payload.substr(0, message.payload.find(':')));
        for (int i = 0; i < count; ++i) peer.send({false, "m" + std::to_string(i)});
        peer.close(
            static_cast<std::uint16_t>(std::stoi(message.payload.substr(message.payload.find(':') + 1))),
            "bye");
    });
    std::mt19937 random(20261217);
    for (int round = 0; round < 100; ++round) {
        const int count = std::uniform_int_distribution<int>(1, 3)(random);
        const int code = std::uniform_int_distribution<int>(4000, 4999)(random);
        const bool tls = random() % 2 == 0;
        SCOPED_TRACE("round " + std::to_string(round));

        std::vector<std::string> events;
        auto connection =
            NetworkConnection::make(*URL::parse(tls ? server_.webSocketURL() : server_.plainWebSocketURL()),
                                    tls ? ConnectionParameters::tls() : ConnectionParameters::tcp());
        connection->setStateUpdateHandler([&](const ConnectionState& state) {
            if (state.kind == ConnectionState::Kind::cancelled || state.kind == ConnectionState::Kind::failed)
                events.push_back(state.description());
        });
        std::function<void()> receiveNext = [&] {
            connection->receiveMessage([&](auto content, auto context, bool, auto error) {
                if (context && content) {
                    const auto* metadata = context->webSocketMetadata();
                    events.push_back(metadata->opcode == WebSocketOpcode::close
                                         ? "close " + std::to_string(metadata->closeCode) + " " +
                                               content->toString()
                                         : content->toString());
                }
                if (error)
                    events.push_back("error " + std::to_string(error->code()));
                else
                    receiveNext();
            });
        };
        receiveNext();
        connection->start(DispatchQueue::main());
        connection->send(Data(std::to_string(count) + ":" + std::to_string(code)),
                         ContentContext{"test", {metadata(WebSocketOpcode::text)}}, true, nullptr);
        ASSERT_TRUE(waitFor([&] { return !events.empty() && events.back().starts_with("error"); }));

        std::vector<std::string> expected;
        for (int i = 0; i < count; ++i) expected.push_back("m" + std::to_string(i));
        expected.push_back("close " + std::to_string(code) + " bye");
        expected.push_back("cancelled");
        expected.push_back("error " + std::to_string(POSIXErrorCode::canceled));
        ASSERT_EQ(events, expected);
    }
}

TEST_F(NetworkConnectionTests, EachOpeningStepHasATimeLimit) {
    struct Case {
        const char* step;
        bool fullQueue;
        const char* scheme;
        ConnectionParameters parameters;
    };
    const Case cases[] = {
        {"connect", true, "wss", ConnectionParameters::tls()},
        {"TLS handshake", false, "wss", ConnectionParameters::tls()},
        {"WebSocket upgrade", false, "ws", ConnectionParameters::tcp()},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.step);
        ManualClockScope clock;
        UnansweredListener listener(testCase.fullQueue);
        states_.clear();
        auto connection = open(listener.url(testCase.scheme), testCase.parameters);
        ASSERT_TRUE(waitFor([&] {
            clock->advance(31);
            return lastKind() == ConnectionState::Kind::failed;
        }));
        EXPECT_TRUE(states_.back().error->is(kPOSIXErrorDomain, POSIXErrorCode::timedOut))
            << states_.back().description();
    }
}

TEST_F(NetworkConnectionTests, AClosingHandshakeThePeerNeverAnswersTimesOut) {
    ManualClockScope clock;
    server_.setWebSocketHandler([](WebSocketPeer& peer, const WebSocketMessage&) { peer.stopReading(); });
    auto connection = openReady();
    std::optional<ErrorObject> receiveError;
    connection->receiveMessage([&](auto, auto, bool, auto error) { receiveError = error; });
    EXPECT_FALSE(send(*connection, "hang up on me", metadata(WebSocketOpcode::text)));
    ASSERT_TRUE(waitFor([&] { return server_.receivedWebSocketMessages().size() == 1; }));

    std::optional<std::optional<ErrorObject>> closed;
    connection->send(std::nullopt, ContentContext{"close", {metadata(WebSocketOpcode::close, 4000)}}, true,
                     [&](std::optional<ErrorObject> error) { closed = error; });
    ASSERT_TRUE(waitFor([&] {
        clock->advance(11);
        return closed.has_value() && lastKind() == ConnectionState::Kind::failed;
    }));
    ASSERT_TRUE(closed->has_value());
    EXPECT_TRUE((*closed)->is(kPOSIXErrorDomain, POSIXErrorCode::timedOut)) << (*closed)->code();
    ASSERT_TRUE(receiveError);
    EXPECT_TRUE(receiveError->is(kPOSIXErrorDomain, POSIXErrorCode::timedOut));
    EXPECT_TRUE(states_.back().error->is(kPOSIXErrorDomain, POSIXErrorCode::timedOut))
        << states_.back().description();
}

TEST_F(NetworkConnectionTests, AMessageOverTheSizeLimitFailsTheConnectionWith1009) {
    WebSocketOptions options;
    options.maximumMessageSize = 1024;
    auto connection = open(server_.webSocketURL(), ConnectionParameters::tls(options));
    ASSERT_TRUE(waitFor([&] { return lastKind() == ConnectionState::Kind::ready; }));
    EXPECT_FALSE(send(*connection, std::string(1024, 'a'), metadata(WebSocketOpcode::text)));
    EXPECT_EQ(receive(*connection).content->size(), 1024u);

    EXPECT_FALSE(send(*connection, std::string(1025, 'a'), metadata(WebSocketOpcode::text)));
    const auto tooBig = receive(*connection);
    constexpr std::int64_t kMessageTooLong = 40;  // EMSGSIZE in the platform's numbering
    ASSERT_TRUE(tooBig.error);
    EXPECT_TRUE(tooBig.error->is(kPOSIXErrorDomain, kMessageTooLong)) << tooBig.error->code();
    EXPECT_TRUE(waitFor([&] { return lastKind() == ConnectionState::Kind::failed; }));
    EXPECT_TRUE(waitFor([&] {
        return server_.receivedCloseCodes() == std::vector<std::uint16_t>{WebSocketCloseCode::messageTooBig};
    }));
}

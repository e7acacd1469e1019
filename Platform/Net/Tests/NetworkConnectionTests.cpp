#include "LocalBackend.h"

#include <Net/NetworkConnection.h>
#include <Net/NetworkPathMonitor.h>

#include <Runtime/DispatchQueue.h>

#include <gtest/gtest.h>

#include <vector>

using namespace platform;
using namespace platform::net;
using mirevan::backend::WebSocketMessage;
using mirevan::backend::WebSocketPeer;

namespace {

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

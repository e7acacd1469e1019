#include <BackendTesting/BackendFixture.h>

#include <Mirevan/Networking/Socket/QZWebSocket.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <random>
#include <string>
#include <vector>

using namespace mirevan;
using mirevan::backend::WebSocketMessage;
using mirevan::backend::WebSocketPeer;

namespace {

// Records what the socket reports as short texts.
class Recorder final : public QZWebSocketDelegate {
public:
    void webSocketDidOpen(QZWebSocket&) override { events.push_back("open"); }
    void webSocketDidFail(QZWebSocket&, const platform::ErrorObject& error) override {
        events.push_back("fail " + std::to_string(error.code()));
        ended = true;
    }
    void webSocketDidClose(QZWebSocket&, std::int64_t code, const std::string& reason,
                           bool wasClean) override {
        events.push_back("close " + std::to_string(code) + " " + reason + (wasClean ? " clean" : ""));
        ended = true;
    }
    void webSocketDidReceiveMessage(QZWebSocket&, const platform::Data& bytes, bool) override {
        events.push_back(bytes.size() < 64 ? bytes.toString() : "message of " + std::to_string(bytes.size()));
    }

    std::vector<std::string> events;
    bool ended = false;
};

class QZWebSocketTests : public BackendFixture {
protected:
    QZWebSocketTests() {
        // "burst <count> <code>": that many messages, then a close with that code at once;
        // "big <size>": one message of that size.
        server.setWebSocketHandler([](WebSocketPeer& peer, const WebSocketMessage& message) {
            const auto space = message.payload.find(' ');
            const auto command = message.payload.substr(0, space);
            if (command == "big") {
                peer.send({false, std::string(std::stoul(message.payload.substr(space + 1)), 'x')});
                return;
            }
            const auto second = message.payload.find(' ', space + 1);
            const int count = std::stoi(message.payload.substr(space + 1, second - space - 1));
            for (int i = 0; i < count; ++i) peer.send({false, "m" + std::to_string(i)});
            peer.close(static_cast<std::uint16_t>(std::stoi(message.payload.substr(second + 1))), "bye");
        });
    }

    std::shared_ptr<QZWebSocket> openSocket(const std::string& url,
                                            const std::shared_ptr<Recorder>& recorder) {
        auto socket = QZWebSocket::make(*platform::URL::parse(url));
        socket->setDelegate(recorder);
        socket->open();
        return socket;
    }
};

}  // namespace

TEST_F(QZWebSocketTests, APeersLastMessagesAndCloseCodeArriveBeforeTheClose) {
    std::mt19937 random(4711);
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const int count = std::uniform_int_distribution<int>(1, 3)(random);
        const int code = std::uniform_int_distribution<int>(4000, 4999)(random);
        auto recorder = std::make_shared<Recorder>();
        auto socket = openSocket(server.webSocketURL(), recorder);
        ASSERT_TRUE(waitFor([&] { return !recorder->events.empty(); }));
        socket->send("burst " + std::to_string(count) + " " + std::to_string(code));
        ASSERT_TRUE(waitFor([&] { return recorder->ended; }));

        std::vector<std::string> expected{"open"};
        for (int i = 0; i < count; ++i) expected.push_back("m" + std::to_string(i));
        expected.push_back("close " + std::to_string(code) + " bye clean");
        ASSERT_EQ(recorder->events, expected);
    }
}

TEST_F(QZWebSocketTests, AMessageOverFourMebibytesFailsTheSocket) {
    auto recorder = std::make_shared<Recorder>();
    auto socket = openSocket(server.webSocketURL(), recorder);
    ASSERT_TRUE(waitFor([&] { return !recorder->events.empty(); }));
    socket->send("big " + std::to_string(QZWebSocket::maximumMessageSize));
    socket->send("big " + std::to_string(QZWebSocket::maximumMessageSize + 1));
    ASSERT_TRUE(waitFor([&] { return recorder->ended; }));

    const std::vector<std::string> expected{
        "open", "message of " + std::to_string(QZWebSocket::maximumMessageSize), "fail 40"};  // EMSGSIZE
    EXPECT_EQ(recorder->events, expected);
    EXPECT_TRUE(waitFor([&] { return server.receivedCloseCodes() == std::vector<std::uint16_t>{1009}; }));
}

TEST_F(QZWebSocketTests, AServerThatNeverAnswersTheHandshakeFailsTheSocketWithATimeOut) {
    // A listener that never accepts: the TCP connection is made, the TLS handshake never answered.
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    listen(listener, 4);
    socklen_t length = sizeof address;
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);

    auto recorder = std::make_shared<Recorder>();
    auto socket = openSocket("wss://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/ws", recorder);
    ASSERT_TRUE(waitFor([&] {
        clock->advance(31);
        return recorder->ended;
    }));
    EXPECT_EQ(recorder->events,
              std::vector<std::string>{"fail " + std::to_string(platform::POSIXErrorCode::timedOut)});
    close(listener);
}

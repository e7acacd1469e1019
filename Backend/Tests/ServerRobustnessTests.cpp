#include <Backend/ChatBackend.h>
#include <Backend/Server.h>
#include <Runtime/ManualClock.h>
#include <Runtime/RunLoop.h>

#include <gtest/gtest.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket/stream.hpp>
#include <nlohmann/json.hpp>

#include <string>

namespace {

namespace asio = boost::asio;
namespace websocket = boost::beast::websocket;
using asio::ip::tcp;
using mirevan::backend::ChatAccount;
using mirevan::backend::ChatBackend;
using mirevan::backend::Server;
using mirevan::backend::ServerOptions;
using nlohmann::json;

std::uint16_t portOf(const std::string& url) {
    const auto colon = url.rfind(':');
    return static_cast<std::uint16_t>(std::stoi(url.substr(colon + 1, url.find('/', colon) - colon - 1)));
}

// A TCP connection that says nothing: it never starts TLS or sends a request.
class SilentClient {
public:
    explicit SilentClient(std::uint16_t port) {
        socket_.connect({asio::ip::make_address("127.0.0.1"), port});
        socket_.non_blocking(true);
    }
    // Whether the server has closed the connection.
    bool closedByServer() {
        char byte = 0;
        boost::system::error_code error;
        socket_.read_some(asio::buffer(&byte, 1), error);
        return error == asio::error::eof || error == asio::error::connection_reset;
    }

private:
    asio::io_context io_;
    tcp::socket socket_{io_};
};

// The app's side of the chat socket, reduced to whole frames over plain TCP.
class FrameClient {
public:
    FrameClient(std::uint16_t port, const ChatAccount& account) : account_(account) {
        ws_.next_layer().connect({asio::ip::make_address("127.0.0.1"), port});
        ws_.handshake("127.0.0.1", "/ws");
    }
    // Sends one event with this account's "auth" and returns the first frame that answers it.
    json exchange(const std::string& eventName, json payload) {
        json frame = {
            {"event_name", eventName},
            {"token", "t" + std::to_string(++sent_)},
            {"payload", std::move(payload)},
            {"auth",
             {{"device_id", "device-1"}, {"user_id", account_.userId}, {"auth_token", account_.authToken}}}};
        ws_.write(asio::buffer(frame.dump()));
        boost::beast::flat_buffer buffer;
        ws_.read(buffer);
        return json::parse(boost::beast::buffers_to_string(buffer.data()));
    }
    json goodMessage(const std::string& clientToken) {
        return {{"content", {{"type", "text"}, {"text", "hi"}}},
                {"meta", {{"chat_id", account_.chatId}, {"client_token", clientToken}}}};
    }

private:
    ChatAccount account_;
    asio::io_context io_;
    websocket::stream<tcp::socket> ws_{io_};
    int sent_ = 0;
};

class ServerRobustnessTests : public ::testing::Test {
protected:
    ServerRobustnessTests() { server.start(); }

    static ServerOptions onClock(std::shared_ptr<platform::Clock> clock) {
        ServerOptions options;
        options.clock = std::move(clock);
        return options;
    }
    static bool waitFor(const std::function<bool()>& done) {
        return platform::RunLoop::main()->runUntil(done, 20.0);
    }

    platform::ManualClockScope clock;
    Server server{{}, onClock(clock.shared())};
    ChatBackend chat{server};
    ChatAccount account = chat.addUser();
};

TEST_F(ServerRobustnessTests, BadMessageFramesAreAnsweredWithAnErrorEvent) {
    FrameClient client(portOf(server.plainWebSocketURL()), account);
    const json botAuthored = {
        {"content", "plain text"},
        {"meta", {{"chat_id", account.chatId}, {"client_token", "c-bot"}, {"author_id", account.botId}}}};
    const std::vector<std::pair<const char*, json>> cases = {
        {"null payload", nullptr},
        {"text payload", "hello"},
        {"number payload", 42},
        {"array payload", json::array({1, 2})},
        {"meta not an object", {{"content", {{"text", "hi"}}}, {"meta", "c1"}}},
        // Stored, such a message would take the server down when it is rerolled.
        {"content not an object", botAuthored},
    };
    for (const auto& [name, payload] : cases) {
        const json answer = client.exchange("message", payload);
        EXPECT_EQ(answer.value("event_name", ""), "error") << name << ": " << answer.dump();
        EXPECT_EQ(answer["payload"].value("error_code", 0), 3) << name;
    }
    EXPECT_TRUE(chat.messages(account.userId).empty());

    const json stored = client.exchange("message", client.goodMessage("c-good"));
    ASSERT_EQ(stored.value("event_name", ""), "message") << stored.dump();
}

TEST_F(ServerRobustnessTests, ConnectionsThatNeverFinishTheirHandshakeAreClosed) {
    SilentClient neverStartsTls(server.port());
    SilentClient neverSendsARequest(portOf(server.plainWebSocketURL()));
    FrameClient upgraded(portOf(server.plainWebSocketURL()), account);
    // Answered once the server has finished its side of the upgrade too: the client's side may end
    // first, and a deadline passing in between would still close the connection.
    EXPECT_EQ(upgraded.exchange("init", json::object()).value("event_name", ""), "init");

    EXPECT_TRUE(waitFor([&] {
        clock->advance(11);
        return neverStartsTls.closedByServer() && neverSendsARequest.closedByServer();
    }));
    // A connection that finished its handshake in time has no limit afterwards.
    EXPECT_EQ(upgraded.exchange("message", upgraded.goodMessage("c1")).value("event_name", ""), "message");
}

}  // namespace

#pragma once

// Plain-TCP clients of the local backend for its own tests: whole WebSocket frames and single HTTP
// exchanges, synchronous, on the server's second (plain) port.

#include <Backend/ChatBackend.h>

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket/stream.hpp>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <string>

namespace backendtests {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using asio::ip::tcp;
using nlohmann::json;

inline std::uint16_t plainPort(const mirevan::backend::Server& server) {
    const std::string url = server.plainWebSocketURL();
    const auto colon = url.rfind(':');
    return static_cast<std::uint16_t>(std::stoi(url.substr(colon + 1, url.find('/', colon) - colon - 1)));
}

// One WebSocket connection: text frames out, whole frames in.
class SocketClient {
public:
    SocketClient(const mirevan::backend::Server& server, const std::string& path) {
        ws_.next_layer().connect({asio::ip::make_address("127.0.0.1"), plainPort(server)});
        ws_.handshake("127.0.0.1", path);
    }
    void sendText(const std::string& text) {
        ws_.text(true);
        ws_.write(asio::buffer(text));
    }
    std::string readText() {
        beast::flat_buffer buffer;
        ws_.read(buffer);
        return beast::buffers_to_string(buffer.data());
    }
    json read() { return json::parse(readText()); }

private:
    asio::io_context io_;
    websocket::stream<tcp::socket> ws_{io_};
};

// The app's chat socket for one account.
class ChatClient : public SocketClient {
public:
    ChatClient(const mirevan::backend::Server& server, const mirevan::backend::ChatAccount& account,
               const std::string& path = "/ws")
        : SocketClient(server, path), account_(account) {}

    // Sends an event with this account's "auth"; the payload may be any JSON, or raw text as given.
    void send(const std::string& eventName, const json& payload) {
        const json frame = {
            {"event_name", eventName},
            {"token", "t" + std::to_string(++sent_)},
            {"payload", payload},
            {"auth",
             {{"device_id", "device-1"}, {"user_id", account_.userId}, {"auth_token", account_.authToken}}}};
        sendText(frame.dump());
    }
    json exchange(const std::string& eventName, const json& payload) {
        send(eventName, payload);
        return read();
    }
    json textMessage(const std::string& clientToken, const std::string& text = "hi") const {
        return {{"content", {{"type", "text"}, {"text", text}}},
                {"meta", {{"chat_id", account_.chatId}, {"client_token", clientToken}}}};
    }

private:
    mirevan::backend::ChatAccount account_;
    int sent_ = 0;
};

struct HttpAnswer {
    int status = 0;
    std::string body;
};

// One HTTP exchange below the API root, with the account's headers when one is given.
inline HttpAnswer request(const mirevan::backend::Server& server, http::verb method, const std::string& path,
                          const std::string& body, const mirevan::backend::ChatAccount* account = nullptr) {
    asio::io_context io;
    tcp::socket socket(io);
    socket.connect({asio::ip::make_address("127.0.0.1"), plainPort(server)});
    http::request<http::string_body> message(method, "/api/mobile/1.5/" + path, 11);
    message.set(http::field::host, "127.0.0.1");
    message.set(http::field::content_type, "application/json");
    if (account) {
        message.set("X-Device-Id", "device-1");
        message.set("X-User-Id", account->userId);
        message.set("X-Auth-Token", account->authToken);
    }
    message.body() = body;
    message.prepare_payload();
    http::write(socket, message);
    beast::flat_buffer buffer;
    http::response<http::string_body> answer;
    http::read(socket, buffer, answer);
    return {static_cast<int>(answer.result_int()), answer.body()};
}

}  // namespace backendtests

#pragma once

#include "Backend/HandlerTable.h"
#include "Backend/Request.h"
#include "Backend/WebSocketPeer.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class Clock;
}

namespace mirevan::backend {

struct ServerOptions {
    // 0 picks a free port.
    std::uint16_t port = 0;
    // Where the CA certificate of this run is written; empty: a fresh file in the temporary folder.
    std::filesystem::path caFile;
    // Where the TLS identity is kept across restarts; empty: a fresh one at every start.
    std::filesystem::path tlsFolder;
    // Further names the server certificate carries besides "localhost" and the loopback addresses.
    std::vector<std::string> tlsNames;
    std::string webSocketPath = "/ws";
    // Seconds a new connection has to finish its TLS handshake and send its first request, and a
    // WebSocket upgrade to complete; a connection that takes longer is closed.
    double handshakeTimeout = 10;
    // The clock of that limit. None: the system clock, even while the app under test runs on a
    // manual one, whose jumps would otherwise cut handshakes short.
    std::shared_ptr<platform::Clock> clock;
    // Whether the requests and WebSocket messages are kept for receivedRequests() and
    // receivedWebSocketMessages(); tests want them, a long-running server does not.
    bool recordsTraffic = true;
};

// The local backend: HTTPS REST answered from a HandlerTable and one WebSocket endpoint over TLS,
// listening on 127.0.0.1 only, with a certificate made at start. Runs on a thread of its own.
class Server {
public:
    explicit Server(HandlerTable handlers = {}, ServerOptions options = {});
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Makes the certificate, writes the CA file, binds and starts serving. Throws on failure.
    void start();
    // Closes every connection and stops; called by the destructor.
    void stop();

    HandlerTable& handlers();
    // Replaces the WebSocket handler (default: echo every message).
    void setWebSocketHandler(WebSocketHandler handler);
    // Serves another WebSocket endpoint at `path` (absolute, "/push") with its own handler.
    void setWebSocketHandler(const std::string& path, WebSocketHandler handler);

    std::uint16_t port() const;
    std::filesystem::path caFile() const;
    // "https://127.0.0.1:<port>"
    std::string baseURL() const;
    // baseURL() + "/api/mobile/1.5/"
    std::string apiURL() const;
    // "wss://127.0.0.1:<port>" + the WebSocket path
    std::string webSocketURL() const;
    // "wss://127.0.0.1:<port>" + `path`, for an endpoint added with setWebSocketHandler(path, ...).
    std::string webSocketURL(const std::string& path) const;
    // The same endpoint without TLS, on a second loopback port: "ws://127.0.0.1:<port>" + the path.
    std::string plainWebSocketURL() const;

    // What the server has seen so far (copies; safe from any thread).
    std::vector<Request> receivedRequests() const;
    std::size_t acceptedConnections() const;
    std::vector<WebSocketMessage> receivedWebSocketMessages() const;
    // Close codes that clients sent when closing.
    std::vector<std::uint16_t> receivedCloseCodes() const;
    std::size_t receivedPings() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace mirevan::backend

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace mirevan::backend {

// One whole message on the backend's WebSocket endpoint.
struct WebSocketMessage {
    bool binary = false;
    std::string payload;
};

// The backend's side of one WebSocket connection, handed to the WebSocket handler. Its operations
// may be called from the handler (on the server's thread) or from any other thread.
class WebSocketPeer {
public:
    virtual ~WebSocketPeer() = default;

    virtual void send(WebSocketMessage message) = 0;
    // Starts the closing handshake with `code` and `reason`.
    virtual void close(std::uint16_t code, std::string reason) = 0;
    virtual void ping(std::string payload) = 0;
    // Closes the TCP connection at once, with no closing handshake.
    virtual void drop() = 0;
    // Reads nothing after the message being handled: later messages, pings and the client's close
    // frame go unanswered, as from a peer that hangs.
    virtual void stopReading() = 0;
    // The peer itself, to keep for sending later; it lives as long as its connection.
    virtual std::shared_ptr<WebSocketPeer> shared() = 0;
};

// Called for every whole message a client sends; the default handler echoes it.
using WebSocketHandler = std::function<void(WebSocketPeer&, const WebSocketMessage&)>;

}  // namespace mirevan::backend

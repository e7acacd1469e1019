#pragma once

#include <Core/ErrorObject.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace platform {
class DispatchQueue;
}

namespace platform::net {

enum class WebSocketOpcode { continuation, text, binary, close, ping, pong };

std::string_view toString(WebSocketOpcode opcode);

// Close codes of the WebSocket protocol that the code base names.
struct WebSocketCloseCode {
    static constexpr std::uint16_t normalClosure = 1000;
    static constexpr std::uint16_t goingAway = 1001;
    static constexpr std::uint16_t protocolError = 1002;
    static constexpr std::uint16_t noStatusReceived = 1005;
    static constexpr std::uint16_t abnormalClosure = 1006;
    static constexpr std::uint16_t messageTooBig = 1009;
};

// The WebSocket side of one message: its opcode and, for close messages, the close code. A ping's
// pong handler runs on its queue when the answering pong arrives (or with the error that ended
// the wait).
struct WebSocketMetadata {
    using PongHandler = std::function<void(std::optional<ErrorObject>)>;

    WebSocketOpcode opcode = WebSocketOpcode::binary;
    std::uint16_t closeCode = WebSocketCloseCode::normalClosure;
    PongHandler pongHandler;
    std::shared_ptr<DispatchQueue> pongHandlerQueue;

    void setPongHandler(std::shared_ptr<DispatchQueue> queue, PongHandler handler) {
        pongHandlerQueue = std::move(queue);
        pongHandler = std::move(handler);
    }
};

struct WebSocketOptions {
    int version = 13;
    // Pings from the peer are always answered.
    bool autoReplyPing = true;
    // A larger incoming message fails the connection with the POSIX error EMSGSIZE, after a close
    // frame with messageTooBig (1009) has told the peer. None: any size.
    std::optional<std::size_t> maximumMessageSize;
};

}  // namespace platform::net

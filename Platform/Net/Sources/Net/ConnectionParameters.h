#pragma once

#include <Net/WebSocketMetadata.h>

namespace platform::net {

// How a connection reaches its endpoint: plain TCP or TLS, carrying the WebSocket protocol.
struct ConnectionParameters {
    bool usesTLS = true;
    WebSocketOptions webSocket;

    static ConnectionParameters tcp(WebSocketOptions options = {}) { return {false, options}; }
    static ConnectionParameters tls(WebSocketOptions options = {}) { return {true, options}; }
};

}  // namespace platform::net

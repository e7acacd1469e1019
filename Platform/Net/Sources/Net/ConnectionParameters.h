#pragma once

#include <Net/WebSocketMetadata.h>

namespace platform::net {

// How long each step of a connection may take, in seconds on the platform clock. A step that runs
// over fails the connection with the POSIX error ETIMEDOUT.
struct ConnectionTimeLimits {
    // Name resolution and the TCP connection.
    double connect = 30;
    double tlsHandshake = 30;
    // The WebSocket upgrade request and its answer.
    double upgrade = 30;
    // From sending our close frame until the peer's close frame arrives.
    double close = 10;
};

// How a connection reaches its endpoint: plain TCP or TLS, carrying the WebSocket protocol.
struct ConnectionParameters {
    bool usesTLS = true;
    WebSocketOptions webSocket;
    ConnectionTimeLimits timeLimits;

    static ConnectionParameters tcp(WebSocketOptions options = {}) { return {false, options, {}}; }
    static ConnectionParameters tls(WebSocketOptions options = {}) { return {true, options, {}}; }
};

}  // namespace platform::net

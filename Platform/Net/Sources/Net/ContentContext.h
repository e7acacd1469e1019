#pragma once

#include <Net/WebSocketMetadata.h>

#include <string>
#include <vector>

namespace platform::net {

// What travels with one message: a name for it and the protocol's metadata (the first entry is
// the WebSocket metadata of the message).
struct ContentContext {
    std::string identifier;
    std::vector<WebSocketMetadata> protocolMetadata;
    double expirationMilliseconds = 0;
    double relativePriority = 0.5;
    bool isFinal = false;

    const WebSocketMetadata* webSocketMetadata() const {
        return protocolMetadata.empty() ? nullptr : &protocolMetadata.front();
    }
};

}  // namespace platform::net

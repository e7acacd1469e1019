#pragma once

#include "Backend/Server.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace mirevan::backend {

// The push gateway: a WebSocket endpoint the app's remote-notification registration keeps open.
// A client sends {"device_token": "<hex>"} and is answered {"type": "registered"}; from then on
// every notification for that token reaches it as {"type": "notification", "user_info": {...}}.
// Anything else a client sends is answered {"type": "error", "message": ...}. Safe from any thread.
class PushGateway {
public:
    static constexpr const char* defaultPath = "/push";

    // Installs the endpoint at `path` on `server` (before or after it starts).
    explicit PushGateway(Server& server, std::string path = defaultPath);
    ~PushGateway();
    PushGateway(const PushGateway&) = delete;
    PushGateway& operator=(const PushGateway&) = delete;

    const std::string& path() const;
    // Sends a notification (its user info as JSON text) to every open connection registered with
    // `deviceToken`; returns how many it reached.
    std::size_t send(const std::string& deviceToken, const std::string& userInfoJSON);
    // Whether an open connection is registered with `deviceToken`.
    bool isConnected(const std::string& deviceToken) const;
    // The user infos sent so far, as JSON texts, in order (tests).
    std::vector<std::string> sent() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace mirevan::backend

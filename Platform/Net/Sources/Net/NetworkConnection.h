#pragma once

#include <Core/Data.h>
#include <Core/ErrorObject.h>
#include <Core/URL.h>
#include <Net/ConnectionParameters.h>
#include <Net/ConnectionState.h>
#include <Net/ContentContext.h>

#include <functional>
#include <memory>
#include <optional>

namespace platform {
class DispatchQueue;
}

namespace platform::net {

// One WebSocket connection to a "ws" or "wss" URL endpoint, over TCP or TLS (trusting the system's
// CAs and the file named by MIREVAN_EXTRA_CA). Every handler and completion runs on the queue given
// to start(). Errors are in the POSIX domain (platform numbering: a dropped socket is
// socketNotConnected, a cancelled one canceled), the DNS domain or the TLS domain.
//
// After start() the state goes preparing, then ready (and viable), or failed. While the network
// path is unsatisfied a connection waits (waiting with networkDown) and tries again when the path
// returns; viability follows the path, and a change to another satisfied path offers a better path.
// A close from the peer is received as a close message, then the state becomes cancelled.
//
// Once ready, the end state (cancelled or failed) comes after the last receive: every message read
// before the end, then the peer's close message or the error that ended the connection, each handed
// to a receive. A receive loop that stops at the end state has therefore seen everything; a caller
// that stops receiving earlier calls cancel(), which drops what is left and reports the end at once.
// Each step (connect, TLS handshake, WebSocket upgrade, closing handshake) has a time limit on the
// platform clock (ConnectionParameters::timeLimits); running over fails with ETIMEDOUT.
class NetworkConnection : public std::enable_shared_from_this<NetworkConnection> {
public:
    using StateHandler = std::function<void(const ConnectionState&)>;
    using FlagHandler = std::function<void(bool)>;
    using ReceiveCompletion =
        std::function<void(std::optional<Data> content, std::optional<ContentContext> context,
                           bool isComplete, std::optional<ErrorObject> error)>;
    using SendCompletion = std::function<void(std::optional<ErrorObject> error)>;
    struct Impl;

    static std::shared_ptr<NetworkConnection> make(URL endpoint, ConnectionParameters parameters);
    explicit NetworkConnection(std::shared_ptr<Impl> impl);
    // Closes the socket if it is still open.
    ~NetworkConnection();
    NetworkConnection(const NetworkConnection&) = delete;
    NetworkConnection& operator=(const NetworkConnection&) = delete;

    const URL& endpoint() const;
    ConnectionState state() const;

    // Set handlers before start().
    void setStateUpdateHandler(StateHandler handler);
    void setViabilityUpdateHandler(FlagHandler handler);
    void setBetterPathUpdateHandler(FlagHandler handler);

    void start(std::shared_ptr<DispatchQueue> queue);
    // Closes the socket without a closing handshake; the state becomes cancelled (or, when the
    // connection had already ended, its end state is reported now).
    void cancel();

    // Completes once with the next whole message (or the error that ended the connection).
    void receiveMessage(ReceiveCompletion completion);
    // Sends one whole message: the context's WebSocket metadata says text, binary, ping, pong or
    // close (with its close code; `content` is the reason). Sent in order; sends before ready wait.
    void send(std::optional<Data> content, ContentContext context, bool isComplete,
              SendCompletion completion);

private:
    std::shared_ptr<Impl> impl_;
};

}  // namespace platform::net

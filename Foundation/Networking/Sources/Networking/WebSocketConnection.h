#pragma once

#include <Core/Data.h>
#include <Core/URL.h>
#include <Net/ConnectionParameters.h>
#include <Net/ConnectionState.h>
#include <Net/ContentContext.h>
#include <Reactive/CurrentValueSubject.h>
#include <Runtime/Actor.h>
#include <Runtime/Error.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform::net {
class NetworkConnection;
}

namespace mirevan {

class WebSocketConnection;

// Everything a WebSocketConnection reports; called on the connection's queue.
class WebSocketConnectionDelegate {
public:
    virtual ~WebSocketConnectionDelegate() = default;
    virtual void webSocketDidConnect(WebSocketConnection& connection) = 0;
    virtual void webSocketDidDisconnect(WebSocketConnection& connection, std::uint16_t closeCode,
                                        std::optional<platform::Data> reason) = 0;
    virtual void webSocketViabilityDidChange(WebSocketConnection& connection, bool isViable) = 0;
    virtual void webSocketDidMigrateToBetterPath(WebSocketConnection& connection) = 0;
    virtual void webSocketDidFailToMigrateToBetterPath(WebSocketConnection& connection,
                                                       std::exception_ptr error) = 0;
    virtual void webSocketDidReceiveError(WebSocketConnection& connection, std::exception_ptr error) = 0;
    virtual void webSocketDidReceivePong(WebSocketConnection& connection) = 0;
    virtual void webSocketDidReceiveMessage(WebSocketConnection& connection, const std::string& string) = 0;
    virtual void webSocketDidReceiveMessage(WebSocketConnection& connection, const platform::Data& data) = 0;
};

// One WebSocket connection to one URL: connects, sends and receives whole messages, follows the
// connection's state and viability, moves to a better path when one is offered, and pings.
// Runs on its own serial queue; events of a connection that is no longer the current one (replaced
// by a migration or dropped) are ignored, and such connections are cancelled.
class WebSocketConnection final : public platform::Actor,
                                  public std::enable_shared_from_this<WebSocketConnection> {
public:
    enum class ConnectionError { notConnected };
    class NotConnectedError : public platform::Error {
    public:
        NotConnectedError() : platform::Error("The WebSocket is not connected") {}
    };

    struct Logger {
        std::function<void(const std::function<std::string()>&)> log;
    };

    static std::shared_ptr<WebSocketConnection> make(platform::URL url,
                                                     platform::net::WebSocketOptions options = {});
    WebSocketConnection(platform::URL url, platform::net::WebSocketOptions options);
    ~WebSocketConnection() override;

    void setDelegate(std::weak_ptr<WebSocketConnectionDelegate> delegate);
    void setLogger(std::optional<Logger> logger);

    // Creates and starts a connection unless one is installed.
    platform::Task<void> connect();
    platform::Task<void> disconnect(std::uint16_t closeCode);
    platform::Task<void> send(std::string text);
    platform::Task<void> send(platform::Data data);
    platform::Task<void> ping();
    void startAutomaticPing(double interval);
    platform::Task<void> send(std::optional<platform::Data> data, std::string contextIdentifier,
                              platform::net::WebSocketMetadata metadata);

    bool isConnected() const { return isConnected_.value(); }
    bool isViable() const { return isViable_.value(); }
    const platform::CurrentValueSubject<bool>& isConnectedPublisher() const { return isConnected_; }
    const platform::CurrentValueSubject<bool>& isViablePublisher() const { return isViable_; }
    const platform::net::ConnectionParameters& parameters() const { return parameters_; }

private:
    using Connection = std::shared_ptr<platform::net::NetworkConnection>;

    void install(Connection connection);
    void drop();
    void receiveNext(const Connection& connection);
    void handleState(const Connection& from, const platform::net::ConnectionState& state);
    void handleMessage(const platform::Data& data, const platform::net::ContentContext& context);
    void handleError(std::exception_ptr error);
    void handleDisconnection(std::exception_ptr error);
    void handleViability(bool viable);
    void handleBetterPath();
    platform::Task<void> migrateConnection();
    void log(const std::function<std::string()>& message) const;
    std::string endpointText() const { return endpoint_.absoluteString(); }

    platform::CurrentValueSubject<bool> isConnected_{false};
    platform::CurrentValueSubject<bool> isViable_{false};
    std::weak_ptr<WebSocketConnectionDelegate> delegate_;
    std::optional<Logger> logger_;
    Connection connection_;
    platform::URL endpoint_;
    platform::net::ConnectionParameters parameters_;
    std::shared_ptr<platform::DispatchQueue> connectionQueue_;
    std::shared_ptr<platform::Task<void>> automaticPingTask_;
    std::shared_ptr<platform::Task<void>> migrateConnectionTask_;
    bool isDisconnectingIntentionally_ = false;
    std::optional<std::pair<std::uint16_t, std::optional<platform::Data>>> disconnectionInfo_;
};

}  // namespace mirevan

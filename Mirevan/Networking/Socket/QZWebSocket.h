#pragma once

#include <Core/Data.h>
#include <Core/ErrorObject.h>
#include <Core/URL.h>

#include <cstdint>
#include <memory>
#include <string>

namespace platform::net {
class NetworkConnection;
}

namespace mirevan {

class QZWebSocket;

// What a QZWebSocket reports, always on the main queue.
class QZWebSocketDelegate {
public:
    virtual ~QZWebSocketDelegate() = default;
    virtual void webSocketDidOpen(QZWebSocket& socket) = 0;
    virtual void webSocketDidFail(QZWebSocket& socket, const platform::ErrorObject& error) = 0;
    virtual void webSocketDidClose(QZWebSocket& socket, std::int64_t code, const std::string& reason,
                                   bool wasClean) = 0;
    virtual void webSocketDidReceiveMessage(QZWebSocket& socket, const platform::Data& bytes,
                                            bool isText) = 0;
};

// The object layer's WebSocket client: one connection attempt to one URL on the platform's
// WebSocket transport. It reports exactly one of "failed" or "closed" at its end; a connection
// that cannot be made (no network, refused, TLS) fails at once instead of waiting for the path.
class QZWebSocket : public std::enable_shared_from_this<QZWebSocket> {
public:
    // The largest message taken in; a larger one fails the socket after a close with 1009.
    static constexpr std::size_t maximumMessageSize = 4 * 1024 * 1024;

    static std::shared_ptr<QZWebSocket> make(platform::URL url);
    explicit QZWebSocket(platform::URL url);
    ~QZWebSocket();
    QZWebSocket(const QZWebSocket&) = delete;
    QZWebSocket& operator=(const QZWebSocket&) = delete;

    const platform::URL& url() const { return url_; }
    void setDelegate(std::weak_ptr<QZWebSocketDelegate> delegate) { delegate_ = std::move(delegate); }

    void open();
    // Starts the closing handshake once open; before that, abandons the attempt.
    void close();
    void send(std::string text);

private:
    void receiveNext();
    void finish();

    platform::URL url_;
    std::weak_ptr<QZWebSocketDelegate> delegate_;
    std::shared_ptr<platform::net::NetworkConnection> connection_;
    bool isOpen_ = false;
    bool hasEnded_ = false;
    std::int64_t closeCode_ = 1006;
    std::string closeReason_;
    bool receivedClose_ = false;
};

}  // namespace mirevan

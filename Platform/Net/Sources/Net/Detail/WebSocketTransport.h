#pragma once

#include <boost/asio/buffer.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/error.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket/rfc6455.hpp>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace platform::net::detail {

// The socket side of one WebSocket connection, over TCP or over TLS; NetworkConnection drives it
// from the socket thread. Each kind lives in a unit of its own, so the two instantiations of the
// WebSocket stream compile apart and in parallel. Completions run on the socket thread.
class WebSocketTransport {
public:
    using Completion = std::function<void(boost::beast::error_code)>;

    virtual ~WebSocketTransport() = default;

    // Opens the TCP connection to the first of `endpoints` that answers.
    virtual void connect(const boost::asio::ip::tcp::resolver::results_type& endpoints, Completion done) = 0;
    virtual void setNoDelay() = 0;
    // The TLS handshake with the server, verifying its certificate; over plain TCP, done at once.
    virtual void secure(Completion done) = 0;
    // The WebSocket upgrade, with no time-outs, no keep-alive pings, no fragmenting of what is sent
    // and no limit of its own on what is received. `onPong` runs at every pong frame.
    virtual void upgrade(const std::string& host, const std::string& target, std::function<void()> onPong,
                         Completion done) = 0;

    // Appends the next part of the current message to `buffer`, at most `limit` bytes (0: any).
    virtual void readSome(boost::beast::flat_buffer& buffer, std::size_t limit, Completion done) = 0;
    // Whether the last part read ended its message.
    virtual bool messageDone() const = 0;
    // Whether the message read last was text.
    virtual bool gotText() const = 0;
    // What the peer's close frame said.
    virtual boost::beast::websocket::close_reason closeReason() const = 0;

    virtual void write(bool text, boost::asio::const_buffer bytes, Completion done) = 0;
    virtual void ping(const boost::beast::websocket::ping_data& payload, Completion done) = 0;
    virtual void pong(const boost::beast::websocket::ping_data& payload, Completion done) = 0;
    virtual void close(const boost::beast::websocket::close_reason& reason, Completion done) = 0;
    // Shuts the socket down and closes it, without a closing handshake.
    virtual void shutdown() = 0;
};

std::unique_ptr<WebSocketTransport> makePlainTransport(boost::asio::io_context& io);
// Trusts the system's CAs and the extra CA file, and checks that the certificate names `host` (a
// host name or an IP address).
std::unique_ptr<WebSocketTransport> makeTlsTransport(boost::asio::io_context& io, const std::string& host);

}  // namespace platform::net::detail

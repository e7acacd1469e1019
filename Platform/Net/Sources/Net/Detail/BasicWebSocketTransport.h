#pragma once

#include "Net/Detail/WebSocketTransport.h"

#include <boost/beast/core/stream_traits.hpp>
#include <boost/beast/websocket/stream.hpp>

#include <utility>

namespace platform::net::detail {

// A WebSocketTransport over the stream type `Stream`; each transport unit derives its own from it.
template <class Stream>
class BasicWebSocketTransport : public WebSocketTransport {
public:
    template <class... Args>
    explicit BasicWebSocketTransport(Args&&... args) : ws_(std::forward<Args>(args)...) {}

    void connect(const boost::asio::ip::tcp::resolver::results_type& endpoints, Completion done) override {
        boost::beast::get_lowest_layer(ws_).async_connect(
            endpoints,
            [done = std::move(done)](boost::beast::error_code error, const auto&) { done(error); });
    }

    void setNoDelay() override {
        boost::beast::error_code ignored;
        boost::beast::get_lowest_layer(ws_).socket().set_option(boost::asio::ip::tcp::no_delay(true),
                                                                ignored);
    }

    void upgrade(const std::string& host, const std::string& target, std::function<void()> onPong,
                 Completion done) override {
        namespace websocket = boost::beast::websocket;
        websocket::stream_base::timeout timeouts{};
        timeouts.handshake_timeout = websocket::stream_base::none();
        timeouts.idle_timeout = websocket::stream_base::none();
        timeouts.keep_alive_pings = false;
        ws_.set_option(timeouts);
        ws_.auto_fragment(false);
        // The caller enforces its own limit: the stream's would fail the connection at once, with the
        // error of its closing handshake in place of its own.
        ws_.read_message_max(0);
        ws_.control_callback(
            [onPong = std::move(onPong)](websocket::frame_type kind, boost::beast::string_view) {
                if (kind == websocket::frame_type::pong) onPong();
            });
        ws_.async_handshake(host, target, std::move(done));
    }

    void readSome(boost::beast::flat_buffer& buffer, std::size_t limit, Completion done) override {
        ws_.async_read_some(buffer, limit, withoutSize(std::move(done)));
    }
    bool messageDone() const override { return ws_.is_message_done(); }
    bool gotText() const override { return ws_.got_text(); }
    boost::beast::websocket::close_reason closeReason() const override { return ws_.reason(); }

    void write(bool text, boost::asio::const_buffer bytes, Completion done) override {
        ws_.text(text);
        ws_.async_write(bytes, withoutSize(std::move(done)));
    }
    void ping(const boost::beast::websocket::ping_data& payload, Completion done) override {
        ws_.async_ping(payload, std::move(done));
    }
    void pong(const boost::beast::websocket::ping_data& payload, Completion done) override {
        ws_.async_pong(payload, std::move(done));
    }
    void close(const boost::beast::websocket::close_reason& reason, Completion done) override {
        ws_.async_close(reason, std::move(done));
    }

    void shutdown() override {
        boost::beast::error_code ignored;
        auto& socket = boost::beast::get_lowest_layer(ws_).socket();
        socket.shutdown(boost::asio::ip::tcp::socket::shutdown_both, ignored);
        socket.close(ignored);
    }

protected:
    static auto withoutSize(Completion done) {
        return [done = std::move(done)](boost::beast::error_code error, std::size_t) { done(error); };
    }

    boost::beast::websocket::stream<Stream> ws_;
};

}  // namespace platform::net::detail

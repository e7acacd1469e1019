#include "Net/Detail/BasicWebSocketTransport.h"

#include <boost/beast/core/tcp_stream.hpp>

namespace platform::net::detail {

namespace {

class PlainWebSocketTransport final : public BasicWebSocketTransport<boost::beast::tcp_stream> {
public:
    explicit PlainWebSocketTransport(boost::asio::io_context& io) : BasicWebSocketTransport(io) {}

    void secure(Completion done) override { done({}); }
};

}  // namespace

std::unique_ptr<WebSocketTransport> makePlainTransport(boost::asio::io_context& io) {
    return std::make_unique<PlainWebSocketTransport>(io);
}

}  // namespace platform::net::detail

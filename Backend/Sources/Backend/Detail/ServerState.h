#pragma once

// The server's state as its own thread sees it. Private to the server's units: Server.cpp, and one
// unit per transport that instantiates the sessions for its stream type, so the plain and the TLS
// sessions (most of the Beast code) compile apart and in parallel.

#include "Backend/Server.h"

#include <Runtime/Clock.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/ssl/ssl_stream.hpp>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace mirevan::backend {

namespace detail {

using tcp = boost::asio::ip::tcp;
using TlsStream = boost::beast::ssl_stream<boost::beast::tcp_stream>;
using PlainStream = boost::beast::tcp_stream;

// One open connection, HTTP or WebSocket, that stop() closes.
class Session {
public:
    virtual ~Session() = default;
    virtual void abort() = 0;
};

}  // namespace detail

struct Server::State {
    ServerOptions options;
    HandlerTable handlers;

    boost::asio::io_context io{1};
    boost::asio::ssl::context tls{boost::asio::ssl::context::tls_server};
    std::optional<detail::tcp::acceptor> acceptor;
    std::optional<detail::tcp::acceptor> plainAcceptor;
    std::thread thread;
    std::shared_ptr<platform::Clock> clock;
    std::uint16_t port = 0;
    std::uint16_t plainPort = 0;
    std::filesystem::path caFile;
    bool removeCaFile = false;
    bool running = false;
    std::vector<std::weak_ptr<detail::Session>> sessions;  // touched on the server thread only

    mutable std::mutex mutex;
    WebSocketHandler webSocketHandler;
    std::map<std::string, WebSocketHandler> endpoints;  // further WebSocket endpoints by path
    std::vector<Request> requests;
    std::size_t accepted = 0;
    std::vector<WebSocketMessage> webSocketMessages;
    std::vector<std::uint16_t> closeCodes;
    std::size_t pings = 0;

    bool servesWebSocket(const std::string& target) {
        std::lock_guard lock(mutex);
        return target == options.webSocketPath || endpoints.count(target) > 0;
    }
    // The handler of the endpoint at `path`; none: echo.
    WebSocketHandler webSocketHandlerFor(const std::string& path) {
        std::lock_guard lock(mutex);
        if (path == options.webSocketPath) return webSocketHandler;
        const auto found = endpoints.find(path);
        return found == endpoints.end() ? WebSocketHandler() : found->second;
    }

    void track(const std::shared_ptr<detail::Session>& session) {
        std::erase_if(sessions, [](const auto& weak) { return weak.expired(); });
        sessions.push_back(session);
    }
    // Accepts connections on `from` until it closes, serving each over a Stream.
    template <class Stream>
    void accept(detail::tcp::acceptor& from);
};

extern template void Server::State::accept<detail::TlsStream>(detail::tcp::acceptor&);
extern template void Server::State::accept<detail::PlainStream>(detail::tcp::acceptor&);

}  // namespace mirevan::backend

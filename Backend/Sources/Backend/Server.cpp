#include "Backend/Server.h"

#include "Backend/Detail/ServerState.h"
#include "Backend/TlsIdentity.h"

#include <Runtime/SystemClock.h>

#include <boost/asio/buffer.hpp>
#include <boost/asio/post.hpp>

#include <openssl/ssl.h>

#include <random>
#include <string>
#include <system_error>

namespace mirevan::backend {

namespace asio = boost::asio;
namespace ssl = asio::ssl;
using detail::PlainStream;
using detail::TlsStream;
using tcp = asio::ip::tcp;

Server::Server(HandlerTable handlers, ServerOptions options) : state_(std::make_shared<State>()) {
    state_->handlers = std::move(handlers);
    state_->options = std::move(options);
}

Server::~Server() {
    stop();
}

void Server::start() {
    State& state = *state_;
    if (state.running) return;

    const TlsIdentity identity =
        state.options.tlsFolder.empty()
            ? TlsIdentity::makeForLoopback(state.options.tlsNames)
            : TlsIdentity::loadOrMakeForLoopback(state.options.tlsFolder, state.options.tlsNames);
    state.caFile = state.options.caFile;
    if (state.caFile.empty()) {
        std::random_device random;
        state.caFile = std::filesystem::temp_directory_path() /
                       ("mirevan-backend-ca-" + std::to_string(random()) + std::to_string(random()) + ".pem");
        state.removeCaFile = true;
    }
    identity.writeCertificateAuthority(state.caFile);
    state.clock = state.options.clock ? state.options.clock : platform::SystemClock::instance();

    SSL_CTX_set_min_proto_version(state.tls.native_handle(), TLS1_2_VERSION);
    state.tls.use_certificate_chain(asio::buffer(identity.serverCertificatePem));
    state.tls.use_private_key(asio::buffer(identity.serverPrivateKeyPem), ssl::context::pem);

    auto listen = [&](std::optional<tcp::acceptor>& acceptor, std::uint16_t port) {
        const tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), port);
        acceptor.emplace(state.io);
        acceptor->open(endpoint.protocol());
        acceptor->set_option(asio::socket_base::reuse_address(true));
        acceptor->bind(endpoint);
        acceptor->listen(asio::socket_base::max_listen_connections);
        return acceptor->local_endpoint().port();
    };
    state.port = listen(state.acceptor, state.options.port);
    state.plainPort = listen(state.plainAcceptor, 0);
    state.running = true;
    state.accept<TlsStream>(*state.acceptor);
    state.accept<PlainStream>(*state.plainAcceptor);
    state.io.restart();  // a server stopped before starts again
    state.thread = std::thread([&state] { state.io.run(); });
}

void Server::stop() {
    State& state = *state_;
    if (!state.running) return;
    state.running = false;
    asio::post(state.io, [&state] {
        boost::system::error_code ignored;
        state.acceptor->close(ignored);
        state.plainAcceptor->close(ignored);
        for (auto& weak : state.sessions) {
            if (auto session = weak.lock()) session->abort();
        }
    });
    state.thread.join();
    state.acceptor.reset();
    state.plainAcceptor.reset();
    if (state.removeCaFile) {
        std::error_code ignored;
        std::filesystem::remove(state.caFile, ignored);
    }
}

HandlerTable& Server::handlers() {
    return state_->handlers;
}

void Server::setWebSocketHandler(WebSocketHandler handler) {
    std::lock_guard lock(state_->mutex);
    state_->webSocketHandler = std::move(handler);
}

void Server::setWebSocketHandler(const std::string& path, WebSocketHandler handler) {
    std::lock_guard lock(state_->mutex);
    state_->endpoints[path] = std::move(handler);
}

std::uint16_t Server::port() const {
    return state_->port;
}
std::filesystem::path Server::caFile() const {
    return state_->caFile;
}
std::string Server::baseURL() const {
    return "https://127.0.0.1:" + std::to_string(state_->port);
}
std::string Server::apiURL() const {
    return baseURL() + HandlerTable::apiRoot;
}
std::string Server::webSocketURL() const {
    return "wss://127.0.0.1:" + std::to_string(state_->port) + state_->options.webSocketPath;
}

std::string Server::webSocketURL(const std::string& path) const {
    return "wss://127.0.0.1:" + std::to_string(state_->port) + path;
}

std::string Server::plainWebSocketURL() const {
    return "ws://127.0.0.1:" + std::to_string(state_->plainPort) + state_->options.webSocketPath;
}

std::vector<Request> Server::receivedRequests() const {
    std::lock_guard lock(state_->mutex);
    return state_->requests;
}

std::size_t Server::acceptedConnections() const {
    std::lock_guard lock(state_->mutex);
    return state_->accepted;
}

std::vector<WebSocketMessage> Server::receivedWebSocketMessages() const {
    std::lock_guard lock(state_->mutex);
    return state_->webSocketMessages;
}

std::vector<std::uint16_t> Server::receivedCloseCodes() const {
    std::lock_guard lock(state_->mutex);
    return state_->closeCodes;
}

std::size_t Server::receivedPings() const {
    std::lock_guard lock(state_->mutex);
    return state_->pings;
}

}  // namespace mirevan::backend

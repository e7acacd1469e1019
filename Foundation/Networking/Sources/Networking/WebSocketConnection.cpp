#include <Networking/WebSocketConnection.h>

#include <Core/ErrorObject.h>
#include <Core/Utf8.h>
#include <Net/NetworkConnection.h>
#include <Runtime/Continuation.h>
#include <Runtime/Guard.h>
#include <Runtime/Sleep.h>

#include <atomic>

namespace mirevan {

using platform::ErrorObject;
using platform::net::ConnectionState;
using platform::net::NetworkConnection;
using platform::net::WebSocketMetadata;
using platform::net::WebSocketOpcode;

namespace {

bool isPosix(const ErrorObject& error, std::initializer_list<std::int64_t> codes) {
    if (error.domain() != platform::kPOSIXErrorDomain) return false;
    for (auto code : codes)
        if (error.code() == code) return true;
    return false;
}

platform::Task<void> automaticPing(std::weak_ptr<WebSocketConnection> weak, double interval) {
    while (!platform::isCancelled()) {
        co_await platform::sleep(interval);
        if (auto self = weak.lock()) {
            try {
                co_await self->ping();
            } catch (...) {
                co_return;
            }
        }
    }
}

}  // namespace

std::shared_ptr<WebSocketConnection> WebSocketConnection::make(platform::URL url,
                                                               platform::net::WebSocketOptions options) {
    return std::make_shared<WebSocketConnection>(std::move(url), options);
}

WebSocketConnection::WebSocketConnection(platform::URL url, platform::net::WebSocketOptions options)
    : platform::Actor(
          std::make_shared<platform::DispatchQueue>("app.mirevan.Networking.WebSocketConnection")),
      endpoint_(std::move(url)),
      parameters_(endpoint_.scheme() == "ws" ? platform::net::ConnectionParameters::tcp(options)
                                             : platform::net::ConnectionParameters::tls(options)),
      connectionQueue_(std::static_pointer_cast<platform::DispatchQueue>(executor())) {}

WebSocketConnection::~WebSocketConnection() {
    if (automaticPingTask_) automaticPingTask_->cancel();
    if (migrateConnectionTask_) migrateConnectionTask_->cancel();
}

void WebSocketConnection::setDelegate(std::weak_ptr<WebSocketConnectionDelegate> delegate) {
    delegate_ = std::move(delegate);
}
void WebSocketConnection::setLogger(std::optional<Logger> logger) {
    logger_ = std::move(logger);
}

void WebSocketConnection::log(const std::function<std::string()>& message) const {
    if (logger_ && logger_->log) logger_->log(message);
}

void WebSocketConnection::install(Connection connection) {
    if (connection_ && connection_ != connection) connection_->cancel();
    connection_ = std::move(connection);
    isConnected_.send(true);
    std::weak_ptr<WebSocketConnection> weak = weak_from_this();
    std::weak_ptr<NetworkConnection> source = connection_;
    connection_->setStateUpdateHandler(
        platform::guard(weak, [source](WebSocketConnection& self, const ConnectionState& state) {
            if (auto from = source.lock()) self.handleState(from, state);
        }));
    connection_->setViabilityUpdateHandler(
        platform::guard(weak, [source](WebSocketConnection& self, bool viable) {
            if (self.connection_ && self.connection_ == source.lock()) self.handleViability(viable);
        }));
    connection_->setBetterPathUpdateHandler(
        platform::guard(weak, [source](WebSocketConnection& self, bool available) {
            if (available && self.connection_ && self.connection_ == source.lock()) self.handleBetterPath();
        }));
    receiveNext(connection_);
}

void WebSocketConnection::receiveNext(const Connection& connection) {
    std::weak_ptr<NetworkConnection> source = connection;
    connection->receiveMessage(platform::guard(
        weak_from_this(), [source](WebSocketConnection& self, std::optional<platform::Data> content,
                                   std::optional<platform::net::ContentContext> context, bool,
                                   std::optional<ErrorObject> error) {
            auto from = source.lock();
            if (!from || from != self.connection_) return;
            if (content && !content->empty() && context) self.handleMessage(*content, *context);
            if (!error) {
                if (self.connection_) self.receiveNext(self.connection_);
            } else {
                self.handleError(std::make_exception_ptr(*error));
            }
        }));
}

platform::Task<void> WebSocketConnection::connect() {
    auto self = shared_from_this();
    co_await isolated();
    if (connection_) co_return;
    // A new connection starts clean: nothing recorded for an earlier one may reach its reports.
    isDisconnectingIntentionally_ = false;
    disconnectionInfo_.reset();
    auto connection = NetworkConnection::make(endpoint_, parameters_);
    install(connection);
    connection->start(connectionQueue_);
}

void WebSocketConnection::handleState(const Connection& from, const ConnectionState& state) {
    if (from != connection_) return;
    log([description = state.description()] { return "state: " + description; });
    switch (state.kind) {
        case ConnectionState::Kind::waiting:
            if (state.error) handleError(std::make_exception_ptr(*state.error));
            break;
        case ConnectionState::Kind::failed:
            handleDisconnection(state.error ? std::make_exception_ptr(*state.error) : nullptr);
            break;
        case ConnectionState::Kind::ready:
            if (auto delegate = delegate_.lock()) delegate->webSocketDidConnect(*this);
            break;
        case ConnectionState::Kind::cancelled:
            handleDisconnection(nullptr);
            break;
        default:
            break;
    }
}

void WebSocketConnection::handleMessage(const platform::Data& data,
                                        const platform::net::ContentContext& context) {
    const auto* metadata = context.webSocketMetadata();
    if (!metadata) return;
    log([&] {
        return "< " + endpointText() + " (" + std::string(platform::net::toString(metadata->opcode)) +
               ") \\\n\t" + platform::utf8Lossy(data.view());
    });
    auto delegate = delegate_.lock();
    switch (metadata->opcode) {
        case WebSocketOpcode::text:
            if (delegate && platform::isValidUTF8(data.view()))
                delegate->webSocketDidReceiveMessage(*this, data.toString());
            break;
        case WebSocketOpcode::binary:
            if (delegate) delegate->webSocketDidReceiveMessage(*this, data);
            break;
        case WebSocketOpcode::close:
            disconnectionInfo_ = std::make_pair(metadata->closeCode, std::optional<platform::Data>(data));
            break;
        default:
            break;
    }
}

void WebSocketConnection::handleError(std::exception_ptr error) {
    const auto object = platform::errorAs<ErrorObject>(error);
    auto delegate = delegate_.lock();
    if (!object || !platform::net::isNetworkError(*object)) {
        if (delegate) delegate->webSocketDidReceiveError(*this, error);
        return;
    }
    using platform::POSIXErrorCode;
    const bool expected = isDisconnectingIntentionally_ &&
                          isPosix(*object, {POSIXErrorCode::socketNotConnected, POSIXErrorCode::canceled});
    if (!expected && delegate) delegate->webSocketDidReceiveError(*this, error);
    if (isPosix(*object,
                {POSIXErrorCode::networkDown, POSIXErrorCode::connectionAborted,
                 POSIXErrorCode::socketNotConnected, POSIXErrorCode::timedOut, POSIXErrorCode::canceled})) {
        disconnectionInfo_ = std::make_pair(platform::net::WebSocketCloseCode::goingAway,
                                            platform::Data("The websocket disconnected unexpectedly"));
    }
}

void WebSocketConnection::handleDisconnection(std::exception_ptr error) {
    if (error) {
        const auto object = platform::errorAs<ErrorObject>(error);
        const bool expected = object && isDisconnectingIntentionally_ &&
                              isPosix(*object, {platform::POSIXErrorCode::socketNotConnected,
                                                platform::POSIXErrorCode::canceled});
        if (!expected)
            if (auto delegate = delegate_.lock()) delegate->webSocketDidReceiveError(*this, error);
    }
    if (migrateConnectionTask_) migrateConnectionTask_->cancel();
    if (automaticPingTask_) automaticPingTask_->cancel();
    if (auto dropped = std::exchange(connection_, nullptr)) dropped->cancel();
    isConnected_.send(false);
    if (disconnectionInfo_)
        if (auto delegate = delegate_.lock())
            delegate->webSocketDidDisconnect(*this, disconnectionInfo_->first, disconnectionInfo_->second);
}

void WebSocketConnection::handleViability(bool viable) {
    log([viable] { return std::string("viability changed: ") + (viable ? "true" : "false"); });
    isViable_.send(viable);
    if (auto delegate = delegate_.lock()) delegate->webSocketViabilityDidChange(*this, viable);
}

namespace {
platform::Task<void> followBetterPath(std::shared_ptr<WebSocketConnection> self,
                                      std::shared_ptr<platform::Task<void>> migration,
                                      std::function<void(std::exception_ptr)> finish) {
    std::exception_ptr error;
    try {
        co_await *migration;
    } catch (...) {
        error = std::current_exception();
    }
    co_await self->isolated();
    finish(error);
}
}  // namespace

void WebSocketConnection::handleBetterPath() {
    log([] { return std::string("migrating to better path"); });
    auto migration = std::make_shared<platform::Task<void>>(migrateConnection());
    migration->start(executor());
    migrateConnectionTask_ = migration;
    followBetterPath(
        shared_from_this(), migration,
        platform::guard(weak_from_this(),
                        [migration](WebSocketConnection& self, std::exception_ptr error) {
                            if (self.migrateConnectionTask_ == migration) self.migrateConnectionTask_.reset();
                            auto delegate = self.delegate_.lock();
                            if (!error) {
                                self.log([] { return std::string("migrating to better path finished"); });
                                if (delegate) delegate->webSocketDidMigrateToBetterPath(self);
                            } else {
                                self.log([] { return std::string("migrating to better path failed"); });
                                if (delegate) delegate->webSocketDidFailToMigrateToBetterPath(self, error);
                            }
                        }))
        .detach(executor());
}

platform::Task<void> WebSocketConnection::migrateConnection() {
    auto self = shared_from_this();
    co_await isolated();
    auto candidate = NetworkConnection::make(endpoint_, parameters_);
    auto queue = connectionQueue_;
    // Named before the await: g++ 12 mishandles temporaries inside co_await expressions.
    auto ready =
        platform::withContinuation<void>([candidate, queue](platform::Continuation<void> continuation) {
            auto resolved = std::make_shared<std::atomic<bool>>(false);
            candidate->setStateUpdateHandler([continuation, resolved](const ConnectionState& state) {
                using Kind = ConnectionState::Kind;
                if (state.kind == Kind::setup || state.kind == Kind::preparing) return;
                if (resolved->exchange(true)) return;
                if (state.kind == Kind::ready)
                    continuation.resume();
                else if (state.kind == Kind::cancelled)
                    continuation.resumeThrowing(ErrorObject::posixError(platform::POSIXErrorCode::canceled));
                else
                    continuation.resumeThrowing(
                        state.error.value_or(ErrorObject::posixError(platform::POSIXErrorCode::canceled)));
            });
            candidate->start(queue);
        });
    try {
        co_await std::move(ready);
    } catch (...) {
        candidate->cancel();
        throw;
    }
    co_await isolated();
    if (platform::isCancelled()) {
        candidate->cancel();
        throw platform::CancellationError();
    }
    install(candidate);
}

platform::Task<void> WebSocketConnection::send(std::optional<platform::Data> data,
                                               std::string contextIdentifier, WebSocketMetadata metadata) {
    auto self = shared_from_this();
    co_await isolated();
    if (!connection_) throw NotConnectedError();
    auto connection = connection_;
    const auto opcode = metadata.opcode;
    const auto closeCode = metadata.closeCode;
    platform::net::ContentContext context{std::move(contextIdentifier), {std::move(metadata)}};
    auto sent = platform::withContinuation<std::optional<ErrorObject>>(
        [connection, data, context](platform::Continuation<std::optional<ErrorObject>> continuation) {
            connection->send(data, context, true, [continuation](std::optional<ErrorObject> error) {
                continuation.resume(error);
            });
        });
    auto failure = co_await std::move(sent);
    co_await isolated();
    const auto text = [&] {
        std::string line = endpointText() + " (" + std::string(platform::net::toString(opcode)) + ")";
        if (data) line += " \\\n\t" + platform::utf8Lossy(data->view());
        return line;
    };
    if (!failure) {
        log([&] { return "> " + text(); });
        if (opcode == WebSocketOpcode::close) disconnectionInfo_ = std::make_pair(closeCode, data);
        co_return;
    }
    log([&] { return "> FAIL: " + text() + " \\\n\tError: " + failure->localizedDescription(); });
    auto error = std::make_exception_ptr(*failure);
    if (platform::net::isNetworkError(*failure)) handleError(error);
    std::rethrow_exception(error);
}

platform::Task<void> WebSocketConnection::send(std::string text) {
    WebSocketMetadata metadata;
    metadata.opcode = WebSocketOpcode::text;
    return send(platform::Data(text), "textContext", std::move(metadata));
}

platform::Task<void> WebSocketConnection::send(platform::Data data) {
    WebSocketMetadata metadata;
    metadata.opcode = WebSocketOpcode::binary;
    return send(std::optional<platform::Data>(std::move(data)), "binaryContext", std::move(metadata));
}

platform::Task<void> WebSocketConnection::disconnect(std::uint16_t closeCode) {
    auto self = shared_from_this();
    co_await isolated();
    isDisconnectingIntentionally_ = true;
    if (closeCode == platform::net::WebSocketCloseCode::normalClosure) {
        if (connection_) connection_->cancel();
        disconnectionInfo_ = std::make_pair(closeCode, std::optional<platform::Data>());
        co_return;
    }
    WebSocketMetadata metadata;
    metadata.opcode = WebSocketOpcode::close;
    metadata.closeCode = closeCode;
    co_await send(std::nullopt, "closeContext", std::move(metadata));
}

platform::Task<void> WebSocketConnection::ping() {
    WebSocketMetadata metadata;
    metadata.opcode = WebSocketOpcode::ping;
    metadata.setPongHandler(
        connectionQueue_,
        platform::guard(weak_from_this(), [](WebSocketConnection& self, std::optional<ErrorObject> error) {
            if (error)
                self.handleError(std::make_exception_ptr(*error));
            else if (auto delegate = self.delegate_.lock())
                delegate->webSocketDidReceivePong(self);
        }));
    return send(platform::Data("ping"), "pingContext", std::move(metadata));
}

void WebSocketConnection::startAutomaticPing(double interval) {
    if (automaticPingTask_) automaticPingTask_->cancel();
    automaticPingTask_ = std::make_shared<platform::Task<void>>(automaticPing(weak_from_this(), interval));
    automaticPingTask_->start(executor());
}

}  // namespace mirevan

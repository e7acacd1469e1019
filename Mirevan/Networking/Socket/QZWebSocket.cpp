#include <Mirevan/Networking/Socket/QZWebSocket.h>

#include <Net/ConnectionParameters.h>
#include <Net/ContentContext.h>
#include <Net/NetworkConnection.h>
#include <Net/WebSocketMetadata.h>
#include <Runtime/DispatchQueue.h>
#include <Runtime/Guard.h>

namespace mirevan {

using platform::net::ConnectionState;
using platform::net::NetworkConnection;
using platform::net::WebSocketOpcode;

std::shared_ptr<QZWebSocket> QZWebSocket::make(platform::URL url) {
    return std::make_shared<QZWebSocket>(std::move(url));
}

QZWebSocket::QZWebSocket(platform::URL url) : url_(std::move(url)) {}

QZWebSocket::~QZWebSocket() {
    if (connection_) connection_->cancel();
}

void QZWebSocket::open() {
    if (connection_ || hasEnded_) return;
    platform::net::WebSocketOptions options;
    options.maximumMessageSize = maximumMessageSize;
    auto parameters = url_.scheme() == "ws" ? platform::net::ConnectionParameters::tcp(options)
                                            : platform::net::ConnectionParameters::tls(options);
    connection_ = NetworkConnection::make(url_, parameters);
    connection_->setStateUpdateHandler(
        platform::guard(weak_from_this(), [](QZWebSocket& self, const ConnectionState& state) {
            if (self.hasEnded_) return;
            auto delegate = self.delegate_.lock();
            switch (state.kind) {
                case ConnectionState::Kind::ready:
                    self.isOpen_ = true;
                    self.receiveNext();
                    if (delegate) delegate->webSocketDidOpen(self);
                    break;
                case ConnectionState::Kind::waiting:
                case ConnectionState::Kind::failed: {
                    const auto error = state.error.value_or(
                        platform::ErrorObject::posixError(platform::POSIXErrorCode::socketNotConnected));
                    self.finish();
                    if (delegate) delegate->webSocketDidFail(self, error);
                    break;
                }
                case ConnectionState::Kind::cancelled:
                    self.finish();
                    if (delegate)
                        delegate->webSocketDidClose(self, self.closeCode_, self.closeReason_,
                                                    self.receivedClose_);
                    break;
                default:
                    break;
            }
        }));
    connection_->start(platform::DispatchQueue::main());
}

void QZWebSocket::finish() {
    hasEnded_ = true;
    isOpen_ = false;
    if (auto connection = std::exchange(connection_, nullptr)) connection->cancel();
}

void QZWebSocket::receiveNext() {
    connection_->receiveMessage(
        platform::guard(weak_from_this(), [](QZWebSocket& self, std::optional<platform::Data> content,
                                             std::optional<platform::net::ContentContext> context, bool,
                                             std::optional<platform::ErrorObject> error) {
            if (self.hasEnded_) return;
            const auto* metadata = context ? context->webSocketMetadata() : nullptr;
            if (metadata && content) {
                if (metadata->opcode == WebSocketOpcode::close) {
                    self.receivedClose_ = true;
                    self.closeCode_ = metadata->closeCode;
                    self.closeReason_ = content->toString();
                } else if (metadata->opcode == WebSocketOpcode::text ||
                           metadata->opcode == WebSocketOpcode::binary) {
                    if (auto delegate = self.delegate_.lock())
                        delegate->webSocketDidReceiveMessage(self, *content,
                                                             metadata->opcode == WebSocketOpcode::text);
                }
            }
            if (!error && !self.hasEnded_ && self.connection_) self.receiveNext();
        }));
}

void QZWebSocket::close() {
    if (!connection_ || hasEnded_) return;
    if (!isOpen_) {
        // Nothing to hand-shake with yet: the cancelled state reports the close.
        connection_->cancel();
        return;
    }
    platform::net::WebSocketMetadata metadata;
    metadata.opcode = WebSocketOpcode::close;
    metadata.closeCode = platform::net::WebSocketCloseCode::normalClosure;
    connection_->send(std::nullopt, platform::net::ContentContext{"close", {metadata}}, true, nullptr);
}

void QZWebSocket::send(std::string text) {
    if (!connection_ || hasEnded_) return;
    platform::net::WebSocketMetadata metadata;
    metadata.opcode = WebSocketOpcode::text;
    connection_->send(platform::Data(text), platform::net::ContentContext{"text", {metadata}}, true, nullptr);
}

}  // namespace mirevan

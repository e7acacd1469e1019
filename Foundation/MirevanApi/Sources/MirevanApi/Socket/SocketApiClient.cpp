#include <MirevanApi/Socket/SocketApiClient.h>

#include <Logger/Logger.h>
#include <Reactive/Sink.h>
#include <Runtime/DispatchQueue.h>
#include <Runtime/Guard.h>

namespace mirevan {

std::function<void()> SocketApiClient::EventHandlers::addHandler(const std::string& eventName,
                                                                 Handler handler) {
    const platform::UUID id;
    {
        std::lock_guard lock(mutex_);
        byEventName_[eventName][id] = std::move(handler);
    }
    std::weak_ptr<EventHandlers> weak = self_;
    return [weak, eventName, id] {
        if (auto registry = weak.lock()) {
            std::lock_guard lock(registry->mutex_);
            registry->byEventName_[eventName].erase(id);
        }
    };
}

void SocketApiClient::EventHandlers::addWaiter(const platform::UUID& token,
                                               platform::Continuation<platform::Data> waiter) {
    std::lock_guard lock(mutex_);
    byToken_.insert_or_assign(token, std::move(waiter));
}

std::optional<platform::Continuation<platform::Data>> SocketApiClient::EventHandlers::takeWaiter(
    const platform::UUID& token) {
    std::lock_guard lock(mutex_);
    auto found = byToken_.find(token);
    if (found == byToken_.end()) return std::nullopt;
    auto waiter = std::move(found->second);
    byToken_.erase(found);
    return waiter;
}

std::vector<SocketApiClient::Handler> SocketApiClient::EventHandlers::listeners(
    const std::string& eventName) {
    std::lock_guard lock(mutex_);
    std::vector<Handler> snapshot;
    if (auto found = byEventName_.find(eventName); found != byEventName_.end())
        for (const auto& [id, handler] : found->second) snapshot.push_back(handler);
    return snapshot;
}

SocketApiClient::SocketApiClient(std::shared_ptr<const SocketApiUserIdentity> identity,
                                 platform::JSONEncoder eventEncoder, platform::JSONDecoder eventDecoder,
                                 AnalyticsTrack track)
    : userIdentity_(std::move(identity)),
      eventEncoder_(std::move(eventEncoder)),
      eventDecoder_(std::move(eventDecoder)),
      apiAccessibilityTracker_(std::make_shared<ApiAccessibilityTracker>(std::move(track))) {
    eventHandlers_->self_ = eventHandlers_;
}

std::shared_ptr<SocketApiClient> SocketApiClient::make(platform::URL url,
                                                       std::shared_ptr<const SocketApiUserIdentity> identity,
                                                       platform::JSONEncoder eventEncoder,
                                                       platform::JSONDecoder eventDecoder,
                                                       AnalyticsTrack track) {
    auto client = std::make_shared<SocketApiClient>(std::move(identity), std::move(eventEncoder),
                                                    std::move(eventDecoder), std::move(track));
    client->connection_ = WebSocketConnection::make(
        std::move(url), platform::net::WebSocketOptions{13, true, maximumFrameSize});
    client->connection_->setDelegate(client);
    std::weak_ptr<SocketApiClient> weak = client;
    auto connected = client->connection_->isConnectedPublisher() |
                     platform::sink(platform::guard(
                         weak, [](SocketApiClient& self, bool value) { self.isConnected_.send(value); }));
    std::move(connected).store(client->cancellables_);
    auto viable = client->connection_->isViablePublisher() |
                  platform::sink(platform::guard(
                      weak, [](SocketApiClient& self, bool value) { self.isConnectionViable_.send(value); }));
    std::move(viable).store(client->cancellables_);
    return client;
}

platform::AsyncStream<bool> SocketApiClient::streamOf(const platform::CurrentValueSubject<bool>& subject) {
    auto [stream, continuation] = platform::AsyncStream<bool>::makeStream();
    auto subscription = std::make_shared<platform::AnyCancellable>(
        subject | platform::sink([continuation = continuation](bool value) { continuation.yield(value); }));
    continuation.onTermination([subscription](auto) { subscription->cancel(); });
    return std::move(stream);
}

void SocketApiClient::connect() {
    connection_->connect().detach();
}

namespace {
platform::Task<void> disconnectIgnoringFailure(std::shared_ptr<WebSocketConnection> connection) {
    try {
        co_await connection->disconnect(platform::net::WebSocketCloseCode::normalClosure);
    } catch (...) {
    }
}
}  // namespace

void SocketApiClient::disconnect() {
    disconnectIgnoringFailure(connection_).detach();
}

void SocketApiClient::logParsingError(const std::exception& error) {
    const std::string text = "Error during event parsing: " + std::string(error.what());
    LogError([&text] { return text; });
}

void SocketApiClient::webSocketDidReceiveError(WebSocketConnection&, std::exception_ptr error) {
    apiAccessibilityTracker_->issuesStream.send({NetworkConnectionType::ws, std::move(error)});
}

void SocketApiClient::webSocketDidReceiveMessage(WebSocketConnection&, const std::string& string) {
    dispatch(platform::Data(string));
}

void SocketApiClient::webSocketDidReceiveMessage(WebSocketConnection&, const platform::Data& data) {
    dispatch(data);
}

void SocketApiClient::dispatch(platform::Data bytes) {
    socket_detail::MetaEventDTO meta;
    try {
        meta = eventDecoder_.decode<socket_detail::MetaEventDTO>(bytes);
    } catch (const std::exception& e) {
        logParsingError(e);
        return;
    }
    auto handlers = eventHandlers_;
    auto decoder = eventDecoder_;
    platform::DispatchQueue::global()->async([handlers, decoder, meta, bytes] {
        if (meta.token) {
            if (auto waiter = handlers->takeWaiter(*meta.token)) {
                std::optional<SocketApiError> error;
                if (meta.name == SocketApiErrorEvent::eventName) {
                    try {
                        error = decoder.decode<socket_detail::PayloadEventDTO<SocketApiError>>(bytes).payload;
                    } catch (...) {
                    }
                }
                if (error)
                    waiter->resumeThrowing(*error);
                else
                    waiter->resume(bytes);
            }
        }
        for (const auto& listener : handlers->listeners(meta.name)) listener({bytes, nullptr});
    });
}

}  // namespace mirevan

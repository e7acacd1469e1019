#pragma once

#include <MirevanApi/ApiAccessibilityTracker.h>
#include <MirevanApi/Socket/SocketApiTypes.h>
#include <MirevanApi/Socket/SocketEnvelope.h>

#include <Networking/WebSocketConnection.h>

#include <Reactive/CancellableSet.h>
#include <Reactive/CurrentValueSubject.h>
#include <Runtime/AsyncStream.h>
#include <Runtime/Continuation.h>
#include <Utilities/TimeLimit.h>

#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace mirevan {

// The JSON event client over one WebSocket: every event goes out as one binary frame in an
// envelope with a fresh token and the user's "auth"; every frame that comes in goes to the request
// waiting for its token and to every listener of its name.
class SocketApiClient final : public WebSocketConnectionDelegate,
                              public std::enable_shared_from_this<SocketApiClient> {
public:
    // Success: the frame's bytes; failure: an error.
    struct FrameOutcome {
        std::optional<platform::Data> bytes;
        std::exception_ptr error;
    };
    using Handler = std::function<void(const FrameOutcome&)>;

    // The largest frame taken in; a larger one closes the connection with 1009 (message too big).
    static constexpr std::size_t maximumFrameSize = 4 * 1024 * 1024;

    // Listeners by event name and the one waiter of each token. Operations are short and never
    // call a handler while the registry is held.
    class EventHandlers {
    public:
        std::function<void()> addHandler(const std::string& eventName, Handler handler);
        void addWaiter(const platform::UUID& token, platform::Continuation<platform::Data> waiter);
        std::optional<platform::Continuation<platform::Data>> takeWaiter(const platform::UUID& token);
        std::vector<Handler> listeners(const std::string& eventName);

    private:
        std::mutex mutex_;
        std::map<std::string, std::map<platform::UUID, Handler>> byEventName_;
        std::map<platform::UUID, platform::Continuation<platform::Data>> byToken_;
        friend class SocketApiClient;
        std::weak_ptr<EventHandlers> self_;
    };

    static std::shared_ptr<SocketApiClient> make(platform::URL url,
                                                 std::shared_ptr<const SocketApiUserIdentity> identity,
                                                 platform::JSONEncoder eventEncoder = {},
                                                 platform::JSONDecoder eventDecoder = {},
                                                 AnalyticsTrack track = {});

    bool isConnected() const { return isConnected_.value(); }
    bool isConnectionViable() const { return isConnectionViable_.value(); }
    platform::AsyncStream<bool> isConnectedStream() const { return streamOf(isConnected_); }
    platform::AsyncStream<bool> isConnectionViableStream() const { return streamOf(isConnectionViable_); }

    void connect();
    void disconnect();

    template <SocketApiEvent E>
    platform::Task<void> send(E event) {
        return sendEvent<typename E::Payload>(E::eventName, platform::UUID(), std::move(event.payload));
    }

    template <SocketApiRequest R>
    platform::Task<typename R::ResponsePayload> sendRequest(R request) {
        auto self = shared_from_this();
        const platform::UUID token;
        const double limit = request.timeout();
        std::function<platform::Task<platform::Data>()> operation = [self, token,
                                                                     payload = std::move(request.payload)] {
            return self->sendAndAwaitResponseData<typename R::Payload>(R::eventName, token, payload);
        };
        auto timed = withTimeout<platform::Data>(limit, true, std::move(operation));
        auto bytes = co_await std::move(timed);
        if (platform::isCancelled()) throw platform::CancellationError();
        co_return eventDecoder_.decode<socket_detail::PayloadEventDTO<typename R::ResponsePayload>>(bytes)
            .payload;
    }

    // The payloads of every incoming event of E's name, until the consumer stops.
    template <SocketApiEvent E>
    platform::AsyncStream<typename E::Payload> listen() {
        using P = typename E::Payload;
        auto [stream, continuation] = platform::AsyncStream<P>::makeStream();
        auto decoder = eventDecoder_;
        // An init-capture, because clang 14 refuses to capture a structured binding by name.
        auto remove = eventHandlers_->addHandler(E::eventName, [continuation = continuation,
                                                                decoder](const FrameOutcome& outcome) {
            try {
                if (outcome.error) std::rethrow_exception(outcome.error);
                continuation.yield(decoder.decode<socket_detail::PayloadEventDTO<P>>(*outcome.bytes).payload);
            } catch (const std::exception& e) {
                logParsingError(e);
            }
        });
        continuation.onTermination([remove](auto) { remove(); });
        return std::move(stream);
    }

    const std::shared_ptr<ApiAccessibilityTracker>& accessibilityTracker() const {
        return apiAccessibilityTracker_;
    }
    const std::shared_ptr<WebSocketConnection>& connection() const { return connection_; }

    void webSocketDidConnect(WebSocketConnection&) override {}
    void webSocketDidDisconnect(WebSocketConnection&, std::uint16_t, std::optional<platform::Data>) override {
    }
    void webSocketViabilityDidChange(WebSocketConnection&, bool) override {}
    void webSocketDidMigrateToBetterPath(WebSocketConnection&) override {}
    void webSocketDidFailToMigrateToBetterPath(WebSocketConnection&, std::exception_ptr) override {}
    void webSocketDidReceivePong(WebSocketConnection&) override {}
    void webSocketDidReceiveError(WebSocketConnection& connection, std::exception_ptr error) override;
    void webSocketDidReceiveMessage(WebSocketConnection& connection, const std::string& string) override;
    void webSocketDidReceiveMessage(WebSocketConnection& connection, const platform::Data& data) override;

    SocketApiClient(std::shared_ptr<const SocketApiUserIdentity> identity, platform::JSONEncoder eventEncoder,
                    platform::JSONDecoder eventDecoder, AnalyticsTrack track);

private:
    static platform::AsyncStream<bool> streamOf(const platform::CurrentValueSubject<bool>& subject);
    static void logParsingError(const std::exception& error);

    template <class P>
    platform::Task<void> sendEvent(std::string name, platform::UUID token, P payload) {
        auto self = shared_from_this();
        socket_detail::AuthData auth{userIdentity_->deviceId(), userIdentity_->userId(), std::nullopt};
        auth.authToken = co_await userIdentity_->authToken();
        socket_detail::AuthorizedEventDTO<P> envelope{{std::move(name), token}, payload, std::move(auth)};
        auto bytes = eventEncoder_.encode(envelope);
        co_await connection_->send(std::move(bytes));
    }

    // Registers the token's waiter before anything is sent; the time limit's cancellation completes
    // it with a cancellation error.
    template <class P>
    platform::Task<platform::Data> sendAndAwaitResponseData(std::string name, platform::UUID token,
                                                            P payload) {
        auto self = shared_from_this();
        auto handlers = eventHandlers_;
        auto wait = platform::withContinuation<platform::Data>(
            [self, handlers, name = std::move(name), token,
             payload = std::move(payload)](platform::Continuation<platform::Data> continuation) {
                handlers->addWaiter(token, continuation);
                sendThenFailWaiter<P>(self, handlers, name, token, payload).detach();
            });
        return platform::withTaskCancellationHandler(std::move(wait), [handlers, token] {
            if (auto waiter = handlers->takeWaiter(token))
                waiter->resumeThrowing(platform::CancellationError());
        });
    }

    template <class P>
    static platform::Task<void> sendThenFailWaiter(std::shared_ptr<SocketApiClient> self,
                                                   std::shared_ptr<EventHandlers> handlers, std::string name,
                                                   platform::UUID token, P payload) {
        try {
            co_await self->sendEvent<P>(std::move(name), token, std::move(payload));
        } catch (...) {
            if (auto waiter = handlers->takeWaiter(token)) waiter->resumeThrowing(std::current_exception());
        }
    }

    void dispatch(platform::Data bytes);

    platform::CurrentValueSubject<bool> isConnected_{false};
    platform::CurrentValueSubject<bool> isConnectionViable_{false};
    std::shared_ptr<const SocketApiUserIdentity> userIdentity_;
    platform::JSONEncoder eventEncoder_;
    platform::JSONDecoder eventDecoder_;
    std::shared_ptr<WebSocketConnection> connection_;
    std::shared_ptr<EventHandlers> eventHandlers_ = std::make_shared<EventHandlers>();
    std::shared_ptr<ApiAccessibilityTracker> apiAccessibilityTracker_;
    platform::CancellableSet cancellables_;
};

}  // namespace mirevan

#pragma once

#include <Mirevan/Networking/Socket/QZSocketQueue.h>
#include <Mirevan/Networking/Socket/QZWebSocket.h>

#include <Core/ErrorObject.h>
#include <Core/JSONValue.h>
#include <Core/NotificationCenter.h>
#include <Core/URL.h>
#include <Reactive/MutableProperty.h>
#include <Reactive/Never.h>
#include <Reactive/Property.h>
#include <Reactive/Signal.h>
#include <Reactive/SignalProducer.h>
#include <Runtime/Task.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mirevan {

enum class QZSocketClientState : unsigned { connecting = 0, connected = 1, disconnected = 2 };

// Errors of the socket client: server error events (code 31337, the server's "error_message" as
// the failure reason), requests whose answer did not come in time (URL domain, timed out) and
// sends dropped because their user signed out (URL domain, cancelled).
inline constexpr std::string_view kQZSocketClientErrorDomain = "QZSocketClient";
inline constexpr std::int64_t kQZSocketServerErrorCode = 31337;
// The user-info key of a server error's own "error_code", as decimal text.
inline constexpr std::string_view kQZSocketServerErrorCodeKey = "code";
// The "error_code" of an error event that means the user is not authorized.
inline constexpr std::int64_t kQZSocketUnauthorizedErrorCode = 1;
// The notification after which the next connection attempt starts without delay: the application's
// own, which the platform's application posts.
inline constexpr std::string_view kQZApplicationDidBecomeActiveNotification =
    "UIApplicationDidBecomeActiveNotification";

// What the client reads from the services around it, each time at the moment it needs it.
struct QZSocketClientDependencies {
    // The signed-in user (empty when none) and the stored auth token.
    std::function<std::string()> userId;
    std::function<std::string()> authToken;
    std::function<std::string()> deviceId;
    std::function<std::optional<platform::URL>()> socketURL;
    // A failed connection attempt, for the server access tracker.
    std::function<void(const platform::ErrorObject&)> webSocketDidFail;
};

// The session the client serves: whether held sends may go out (the session has started), and the
// logout on an unauthorized error of the signed-in user.
struct QZSocketClientSession {
    std::function<bool()> isStarted;
    std::function<void()> logout;
};

// The answer to one request: the payload (null when absent) or an error; for an error event also
// the event's own payload, for callers that read more than its code.
struct QZSocketAnswer {
    std::shared_ptr<const platform::JSONValue> payload;
    std::optional<platform::ErrorObject> error;
    std::shared_ptr<const platform::JSONValue> errorPayload;
};

// The object layer's one WebSocket channel to the backend. It wraps every outgoing event in the
// envelope {"event_name", "payload", "token", "auth"}, holds sends back until the session has
// started ("init" excepted), matches answers to requests by token within a time limit, turns error
// events into errors, logs the user out on an unauthorized error and hands every other event to
// the listeners of its name. Main thread only.
class QZSocketClient final : public QZWebSocketDelegate,
                             public QZSocketQueueDelegate,
                             public std::enable_shared_from_this<QZSocketClient> {
public:
    using Completion = std::function<void(const QZSocketAnswer&)>;
    using Rewrite = std::function<platform::JSONValue(const platform::JSONValue&)>;
    using Handler = std::function<void(const platform::JSONValue&)>;
    using Payload = std::shared_ptr<const platform::JSONValue>;

    static constexpr double kDefaultRequestTimeLimit = 30;
    // The reconnect delay grows by a second per failed attempt up to this.
    static constexpr double kMaxConnectionDelay = 30;

    static std::shared_ptr<QZSocketClient> make(QZSocketClientDependencies dependencies);
    explicit QZSocketClient(QZSocketClientDependencies dependencies);
    ~QZSocketClient() override;

    // The session service, set once it exists; its start releases the held sends.
    void setSession(QZSocketClientSession session);
    // Called by the session service whenever its state changes.
    void sessionStateDidChange(bool started);
    // Fails every held send (logout): they were meant for the user who is leaving.
    void dropQueuedSends();

    // Connection
    void connect();
    void disconnect();
    QZSocketClientState state() const { return state_.value(); }
    platform::Property<QZSocketClientState> stateProperty() const;
    double connectionDelay() const { return connectionDelay_; }
    void setConnectionDelay(double seconds) { connectionDelay_ = seconds; }
    void applicationDidBecomeActive() { reconnectNow(); }
    // Something that may have mended the connection happened (the network path changed, the app
    // came to the foreground): the delay starts again from 0 and an attempt waiting for its delay
    // opens at once.
    void reconnectNow();
    // Whether the last connection (or attempt) has ended and no new one has opened since.
    bool isConnectionLost() const { return connectionLost_; }

    // Sending. None of these checks the connection: a frame sent while closed is lost, and its
    // request fails when its time limit ends. Requests in flight end, once, with a
    // connection-lost error when their connection ends; sends held back when an open connection
    // ends are dropped with the same error (each goes out at most once per connection).
    void sendEvent(const std::string& eventName, const platform::JSONValue& payload,
                   Completion completion = {}, Rewrite onPayloadSave = {});
    // Starts at once; delivers the answer's payload (null when absent) or fails with its error,
    // and replays that outcome to every start.
    platform::SignalProducer<Payload, platform::ErrorObject> sendEventSignal(
        const std::string& eventName, const platform::JSONValue& payload, Rewrite onPayloadSave = {});
    // Throws the answer's error; the payload is dropped.
    platform::Task<void> send(std::string eventName, platform::JSONValue payload);

    // Receiving. Several owners may listen to one event name; a listener lives as long as its
    // owner, and registering again for the same owner and name replaces that owner's handler.
    void addHandlerToEventNamed(const std::string& eventName, const std::shared_ptr<const void>& owner,
                                Handler body);
    void removeHandlers(const void* owner);
    // A signal of the event's payloads for as long as `owner` lives.
    platform::Signal<Payload, platform::Never> bodySignalForEventName(
        const std::string& eventName, const std::shared_ptr<const void>& owner);

    // How long a request waits for its answer before it fails as timed out.
    void setRequestTimeLimit(double seconds) { requestTimeLimit_ = seconds; }
    std::size_t pendingRequestCount() const { return completionByToken_.size(); }
    std::size_t queuedSendCount() const { return socketQueue_.count(); }

    // Calls `completion` with the payload, or with the server error when `isErrorEvent`.
    static void processResponse(const Payload& payload, const Completion& completion, bool isErrorEvent);
    static platform::ErrorObject serverError(const platform::JSONValue* payload);

    // QZSocketQueueDelegate
    bool maySocketQueueResume() override;

    // QZWebSocketDelegate
    void webSocketDidOpen(QZWebSocket& socket) override;
    void webSocketDidFail(QZWebSocket& socket, const platform::ErrorObject& error) override;
    void webSocketDidClose(QZWebSocket& socket, std::int64_t code, const std::string& reason,
                           bool wasClean) override;
    void webSocketDidReceiveMessage(QZWebSocket& socket, const platform::Data& bytes, bool isText) override;

private:
    struct Listener {
        std::weak_ptr<const void> owner;
        const void* key;
        Handler handler;
    };
    struct PendingRequest {
        Completion completion;
        std::string userId;  // whose auth the request carried
    };

    void setState(QZSocketClientState state);
    void openSocket();
    void connectionFailed(const platform::ErrorObject& error);
    void socketDidEnd();
    void scheduleOpen(double delay);
    void transmit(const std::string& eventName, const platform::JSONValue& payload, const Rewrite& rewrite,
                  const Completion& completion);
    void handleMessage(const platform::JSONValue& message);
    bool answersCurrentLogin(const std::string& token) const;
    void expireRequest(const std::string& token);
    void dispatch(const std::string& eventName, const platform::JSONValue& payload);

    QZSocketClientDependencies dependencies_;
    QZSocketClientSession session_;
    platform::MutableProperty<QZSocketClientState> state_{QZSocketClientState::disconnected};
    std::shared_ptr<QZWebSocket> socket_;
    // Whether the current socket has failed or closed.
    bool socketEnded_ = false;
    // The user whose auth the latest frame on the current socket carried.
    std::string socketUserId_;
    double connectionDelay_ = 0;
    bool connectionLost_ = false;
    // Whether the current socket reported open.
    bool socketOpened_ = false;
    // Names the pending delayed open; a reconnect-now supersedes it.
    std::uint64_t openGeneration_ = 0;
    bool openPending_ = false;
    double requestTimeLimit_ = kDefaultRequestTimeLimit;
    QZSocketQueue socketQueue_;
    std::map<std::string, std::vector<Listener>, std::less<>> eventHandlers_;
    std::map<std::string, PendingRequest, std::less<>> completionByToken_;
    platform::NotificationObservation becameActive_;
};

}  // namespace mirevan

#include <Mirevan/Networking/Socket/QZSocketClient.h>

#include <Utilities/LogMasking.h>

#include <Logger/Logger.h>

#include <Core/JSONText.h>
#include <Core/UUID.h>
#include <Runtime/Continuation.h>
#include <Runtime/DispatchQueue.h>
#include <Runtime/Guard.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>

namespace mirevan {

using platform::ErrorObject;
using platform::JSONValue;

namespace {

// The input of one request's signal. A request dropped without an answer (its client gone with it)
// interrupts the signal: a replayed load keeps itself alive until it ends, so it must end.
struct SocketRequestInput {
    platform::Observer<QZSocketClient::Payload, ErrorObject> observer;
    bool answered = false;
    ~SocketRequestInput() {
        if (!answered) observer.sendInterrupted();
    }
};

std::string newToken() {
    std::string token = platform::UUID().uuidString();
    std::transform(token.begin(), token.end(), token.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return token;
}

bool isTimeout(const ErrorObject& error) {
    return error.is(platform::kURLErrorDomain, platform::URLError::timedOut) ||
           error.is(platform::kPOSIXErrorDomain, platform::POSIXErrorCode::timedOut);
}

std::string valueOf(const std::function<std::string()>& source) {
    return source ? source() : std::string();
}

}  // namespace

std::shared_ptr<QZSocketClient> QZSocketClient::make(QZSocketClientDependencies dependencies) {
    auto client = std::make_shared<QZSocketClient>(std::move(dependencies));
    client->socketQueue_.setDelegate(client);
    std::weak_ptr<QZSocketClient> weak = client;
    client->becameActive_ = platform::NotificationCenter::defaultCenter().addObserver(
        std::string(kQZApplicationDidBecomeActiveNotification), nullptr,
        [weak](const platform::Notification&) {
            platform::DispatchQueue::main()->async(weak, &QZSocketClient::applicationDidBecomeActive);
        });
    return client;
}

QZSocketClient::QZSocketClient(QZSocketClientDependencies dependencies)
    : dependencies_(std::move(dependencies)) {}

QZSocketClient::~QZSocketClient() {
    if (socket_) socket_->setDelegate({});
}

void QZSocketClient::setSession(QZSocketClientSession session) {
    session_ = std::move(session);
    socketQueue_.startOperationIfPossible();
}

void QZSocketClient::sessionStateDidChange(bool started) {
    if (started) socketQueue_.startOperationIfPossible();
}

void QZSocketClient::dropQueuedSends() {
    socketQueue_.dropAll(ErrorObject::urlError(platform::URLError::cancelled));
}

bool QZSocketClient::maySocketQueueResume() {
    return session_.isStarted && session_.isStarted();
}

platform::Property<QZSocketClientState> QZSocketClient::stateProperty() const {
    return platform::Property<QZSocketClientState>(state_);
}

void QZSocketClient::setState(QZSocketClientState state) {
    if (state_.value() != state) state_.setValue(state);
}

// MARK: Connection

void QZSocketClient::connect() {
    if (state() != QZSocketClientState::disconnected) return;
    setState(QZSocketClientState::connecting);
    scheduleOpen(connectionDelay_);
}

void QZSocketClient::scheduleOpen(double delay) {
    const auto generation = ++openGeneration_;
    openPending_ = true;
    auto open = platform::guard(weak_from_this(), [generation](QZSocketClient& self) {
        if (generation != self.openGeneration_) return;
        self.openPending_ = false;
        self.openSocket();
    });
    if (delay > 0) {
        platform::DispatchQueue::main()->asyncAfter(delay, open);
    } else {
        platform::DispatchQueue::main()->async(open);
    }
}

void QZSocketClient::reconnectNow() {
    connectionDelay_ = 0;
    if (state() == QZSocketClientState::connecting && openPending_) scheduleOpen(0);
}

void QZSocketClient::openSocket() {
    const auto url = dependencies_.socketURL ? dependencies_.socketURL() : std::nullopt;
    if (!url) {
        LogError("No socket URL to connect to", LogCategoryFlag::network);
        connectionFailed(ErrorObject::urlError(platform::URLError::badURL));
        return;
    }
    LogInfo("Will try to connect " + loggableURL(url->absoluteString()), LogCategoryFlag::network);
    if (socket_) socket_->setDelegate({});
    socket_ = QZWebSocket::make(*url);
    socketEnded_ = false;
    socketOpened_ = false;
    socketUserId_.clear();
    socket_->setDelegate(weak_from_this());
    socket_->open();
}

void QZSocketClient::disconnect() {
    if (state() == QZSocketClientState::disconnected) return;
    if (openPending_) {
        // An attempt still waiting out its delay has nothing open to close: it is called off, or it
        // would connect after all once the delay ends.
        ++openGeneration_;
        openPending_ = false;
        setState(QZSocketClientState::disconnected);
        return;
    }
    if (socket_) socket_->close();
}

void QZSocketClient::webSocketDidOpen(QZWebSocket& socket) {
    if (&socket != socket_.get()) return;
    LogInfo("Socket did connect.", LogCategoryFlag::network);
    socketOpened_ = true;
    connectionLost_ = false;
    connectionDelay_ = 0;
    setState(QZSocketClientState::connected);
}

void QZSocketClient::webSocketDidFail(QZWebSocket& socket, const ErrorObject& error) {
    // A socket that has failed or closed already may still report errors (a send on it, say); only
    // its first end counts as a failed attempt.
    if (&socket != socket_.get() || socketEnded_) return;
    socketEnded_ = true;
    connectionFailed(error);
    socketDidEnd();
}

void QZSocketClient::socketDidEnd() {
    // What was sent on this connection will get no answer now; sends held back for its session
    // would otherwise go out again with the copies made on the next connection.
    auto inFlight = std::exchange(completionByToken_, {});
    const auto lost = ErrorObject::urlError(platform::URLError::networkConnectionLost);
    if (socketOpened_) socketQueue_.dropAll(lost);
    for (auto& [token, request] : inFlight)
        if (request.completion) request.completion({nullptr, lost, nullptr});
}

void QZSocketClient::connectionFailed(const ErrorObject& error) {
    if (!isTimeout(error)) LogTrace(error.localizedDescription());
    // The delay grows before the state is published: observers reconnect on that change, and the
    // attempt they start must already wait the longer delay.
    connectionLost_ = true;
    connectionDelay_ = std::min(connectionDelay_ + 1, kMaxConnectionDelay);
    setState(QZSocketClientState::disconnected);
    if (dependencies_.webSocketDidFail) dependencies_.webSocketDidFail(error);
}

void QZSocketClient::webSocketDidClose(QZWebSocket& socket, std::int64_t code, const std::string& reason,
                                       bool) {
    if (&socket != socket_.get() || socketEnded_) return;
    socketEnded_ = true;
    connectionLost_ = true;
    LogInfo("Socket did disconnect with error: " + reason + " (" + std::to_string(code) + ")",
            LogCategoryFlag::network);
    setState(QZSocketClientState::disconnected);
    socketDidEnd();
}

// MARK: Sending

void QZSocketClient::sendEvent(const std::string& eventName, const JSONValue& payload, Completion completion,
                               Rewrite onPayloadSave) {
    if (eventName == "init") {
        transmit(eventName, payload, onPayloadSave, completion);
        return;
    }
    // A held send belongs to the user signed in when it was made; it never goes out with another
    // user's auth. One made while nobody was signed in (the launch's own events) belongs to nobody
    // and goes out with whoever's session starts first.
    auto held = std::make_shared<const JSONValue>(payload);
    QZSocketQueue::Operation operation;
    operation.run =
        platform::guard(weak_from_this(), [eventName, held, onPayloadSave, completion,
                                           userId = valueOf(dependencies_.userId)](QZSocketClient& self) {
            if (!userId.empty() && valueOf(self.dependencies_.userId) != userId) {
                LogWarn("Dropping \"" + eventName + "\" queued for a user who has signed out",
                        LogCategoryFlag::network);
                if (completion)
                    completion({nullptr, ErrorObject::urlError(platform::URLError::cancelled), nullptr});
                return;
            }
            self.transmit(eventName, *held, onPayloadSave, completion);
        });
    operation.drop = [completion](const ErrorObject& error) {
        if (completion) completion({nullptr, error, nullptr});
    };
    socketQueue_.enqueueOperation(std::move(operation));
}

void QZSocketClient::transmit(const std::string& eventName, const JSONValue& payload, const Rewrite& rewrite,
                              const Completion& completion) {
    const std::string token = newToken();
    const std::string userId = valueOf(dependencies_.userId);
    const std::string authToken = valueOf(dependencies_.authToken);
    JSONValue auth = {{"device_id", valueOf(dependencies_.deviceId)}};
    if (!userId.empty()) auth["user_id"] = userId;
    if (!authToken.empty()) auth["auth_token"] = authToken;
    JSONValue envelope = {{"event_name", eventName},
                          {"payload", rewrite ? rewrite(payload) : payload},
                          {"token", token},
                          {"auth", std::move(auth)}};

    if (completion) {
        completionByToken_[token] = {completion, userId};
        platform::DispatchQueue::main()->asyncAfter(
            requestTimeLimit_, weak_from_this(),
            [token](QZSocketClient& self) { self.expireRequest(token); });
    }
    LogInfo("-> \"" + eventName + "\"", LogCategoryFlag::network);
    socketUserId_ = userId;
    if (socket_) socket_->send(envelope.dump(-1, ' ', false, JSONValue::error_handler_t::replace));
}

void QZSocketClient::expireRequest(const std::string& token) {
    auto found = completionByToken_.find(token);
    if (found == completionByToken_.end()) return;
    const Completion completion = std::move(found->second.completion);
    completionByToken_.erase(found);
    LogWarn("No answer in time to request " + token, LogCategoryFlag::network);
    completion({nullptr, ErrorObject::urlError(platform::URLError::timedOut), nullptr});
}

platform::SignalProducer<QZSocketClient::Payload, ErrorObject> QZSocketClient::sendEventSignal(
    const std::string& eventName, const JSONValue& payload, Rewrite onPayloadSave) {
    using Producer = platform::SignalProducer<Payload, ErrorObject>;
    auto [signal, observer] = platform::Signal<Payload, ErrorObject>::pipe();
    auto replayed = Producer(signal).replay();
    auto input = std::make_shared<SocketRequestInput>();
    input->observer = observer;
    sendEvent(
        eventName, payload,
        [input](const QZSocketAnswer& answer) {
            input->answered = true;
            if (answer.error) return input->observer.sendFailed(*answer.error);
            input->observer.send(answer.payload);
            input->observer.sendCompleted();
        },
        std::move(onPayloadSave));
    return replayed;
}

platform::Task<void> QZSocketClient::send(std::string eventName, JSONValue payload) {
    auto self = shared_from_this();
    std::function<void(platform::Continuation<QZSocketAnswer>)> body =
        [self, eventName, payload](platform::Continuation<QZSocketAnswer> continuation) {
            self->sendEvent(eventName, payload,
                            [continuation](const QZSocketAnswer& answer) { continuation.resume(answer); });
        };
    auto waiting = platform::withContinuation<QZSocketAnswer>(std::move(body));
    QZSocketAnswer answer = co_await std::move(waiting);
    if (answer.error) throw *answer.error;
}

// MARK: Receiving

void QZSocketClient::addHandlerToEventNamed(const std::string& eventName,
                                            const std::shared_ptr<const void>& owner, Handler body) {
    auto& listeners = eventHandlers_[eventName];
    std::erase_if(listeners, [&](const Listener& listener) {
        return listener.key == owner.get() || listener.owner.expired();
    });
    listeners.push_back({owner, owner.get(), std::move(body)});
}

void QZSocketClient::removeHandlers(const void* owner) {
    for (auto& [name, listeners] : eventHandlers_)
        std::erase_if(listeners, [&](const Listener& listener) { return listener.key == owner; });
}

platform::Signal<QZSocketClient::Payload, platform::Never> QZSocketClient::bodySignalForEventName(
    const std::string& eventName, const std::shared_ptr<const void>& owner) {
    auto [signal, observer] = platform::Signal<Payload, platform::Never>::pipe();
    addHandlerToEventNamed(eventName, owner, [observer = observer](const JSONValue& payload) {
        observer.send(std::make_shared<const JSONValue>(payload));
    });
    return signal;
}

void QZSocketClient::dispatch(const std::string& eventName, const JSONValue& payload) {
    auto found = eventHandlers_.find(eventName);
    if (found == eventHandlers_.end()) return;
    std::erase_if(found->second, [](const Listener& listener) { return listener.owner.expired(); });
    // Handlers may add or remove listeners: call a snapshot, skipping owners that went meanwhile.
    const std::vector<Listener> listeners = found->second;
    for (const auto& listener : listeners) {
        auto owner = listener.owner.lock();
        if (owner && listener.handler) listener.handler(payload);
    }
}

void QZSocketClient::webSocketDidReceiveMessage(QZWebSocket& socket, const platform::Data& bytes, bool) {
    if (&socket != socket_.get()) return;
    JSONValue message;
    try {
        message = platform::parseJSON(bytes.view());
    } catch (const std::exception& error) {
        LogError(std::string("Error during event payload parsing: ") + error.what(),
                 LogCategoryFlag::network);
        return;
    }
    handleMessage(message);
}

void QZSocketClient::handleMessage(const JSONValue& message) {
    const auto nameField = message.is_object() ? message.find("event_name") : message.end();
    if (!message.is_object() || nameField == message.end() || !nameField->is_string() ||
        nameField->get_ref<const std::string&>().empty()) {
        LogError("Malformed message (no event_name): " + loggableJSON(message), LogCategoryFlag::network);
        return;
    }
    const std::string eventName = nameField->get<std::string>();
    LogInfo("<- \"" + eventName + "\"", LogCategoryFlag::network);

    const auto payloadField = message.find("payload");
    const Payload payload =
        payloadField != message.end() ? std::make_shared<const JSONValue>(*payloadField) : nullptr;
    const auto tokenField = message.find("token");
    const std::string token = tokenField != message.end() && tokenField->is_string()
                                  ? tokenField->get<std::string>()
                                  : std::string();
    const bool isErrorEvent = eventName == "error";

    if (isErrorEvent && payload && payload->is_object()) {
        const auto code = payload->find("error_code");
        if (code != payload->end() && code->is_number_integer() &&
            code->get<std::int64_t>() == kQZSocketUnauthorizedErrorCode) {
            // Only a refusal of the user signed in now logs out: a late answer to a request of an
            // earlier user must not end the next user's session.
            if (answersCurrentLogin(token)) {
                LogWarn("Unauthorized socket error: logging out", LogCategoryFlag::network);
                if (session_.logout) session_.logout();
            } else {
                LogWarn("Ignoring an unauthorized error that does not concern the signed-in user",
                        LogCategoryFlag::network);
            }
        }
    }

    if (!token.empty()) {
        auto pending = completionByToken_.find(token);
        if (pending != completionByToken_.end()) {
            const Completion completion = std::move(pending->second.completion);
            completionByToken_.erase(pending);
            processResponse(payload, completion, isErrorEvent);
            return;
        }
    }
    if (payload) {
        dispatch(eventName, *payload);
    } else {
        LogError("Malformed message (no payload): " + loggableJSON(message), LogCategoryFlag::network);
    }
}

bool QZSocketClient::answersCurrentLogin(const std::string& token) const {
    const std::string current = valueOf(dependencies_.userId);
    if (current.empty()) return false;
    if (!token.empty()) {
        auto pending = completionByToken_.find(token);
        if (pending != completionByToken_.end()) return pending->second.userId == current;
    }
    return socketUserId_ == current;
}

ErrorObject QZSocketClient::serverError(const JSONValue* payload) {
    ErrorObject::UserInfo userInfo;
    if (payload && payload->is_object()) {
        const auto message = payload->find("error_message");
        if (message != payload->end()) {
            userInfo[std::string(platform::kLocalizedFailureReasonErrorKey)] =
                message->is_string() ? message->get<std::string>() : message->dump();
        }
        const auto code = payload->find("error_code");
        if (code != payload->end() && code->is_number_integer())
            userInfo[std::string(kQZSocketServerErrorCodeKey)] = std::to_string(code->get<std::int64_t>());
    }
    return ErrorObject(std::string(kQZSocketClientErrorDomain), kQZSocketServerErrorCode,
                       std::move(userInfo));
}

void QZSocketClient::processResponse(const Payload& payload, const Completion& completion,
                                     bool isErrorEvent) {
    if (!completion) return;
    // An error event always fails its request, with or without a payload.
    if (isErrorEvent) {
        completion({nullptr, serverError(payload.get()), payload});
    } else {
        completion({payload, std::nullopt, nullptr});
    }
}

}  // namespace mirevan

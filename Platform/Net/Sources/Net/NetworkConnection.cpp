#include "Net/NetworkConnection.h"

#include "Net/Detail/WebSocketTransport.h"
#include "Net/LoopbackHost.h"
#include "Net/NetworkPathMonitor.h"

#include <Runtime/Clock.h>
#include <Runtime/DispatchQueue.h>
#include <Runtime/Guard.h>

#include <boost/asio/error.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl/error.hpp>
#include <boost/beast/core/error.hpp>
#include <boost/beast/websocket/error.hpp>

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/ssl.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <deque>
#include <mutex>
#include <thread>

namespace platform::net {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;

namespace {

// One thread runs every connection's socket work; it ends with the process.
struct SocketThread {
    asio::io_context io{1};
    asio::executor_work_guard<asio::io_context::executor_type> guard = asio::make_work_guard(io);
    std::thread thread{[this] {
        io.run();
        OPENSSL_thread_stop();  // this thread's TLS state
    }};

    ~SocketThread() {
        guard.reset();
        io.stop();
        thread.join();
    }
};

asio::io_context& ioContext() {
    static SocketThread socketThread;
    return socketThread.io;
}

ErrorObject errorFrom(const beast::error_code& error) {
    ErrorObject::UserInfo info{{std::string(kLocalizedFailureReasonErrorKey), error.message()}};
    if (error == asio::error::operation_aborted) return ErrorObject::fromErrno(ECANCELED, info);
    // A peer that went away without a closing handshake: the socket is no longer connected.
    if (error == asio::error::eof || error == ssl::error::stream_truncated ||
        error == asio::error::connection_reset || error == asio::error::broken_pipe ||
        error == beast::error::timeout) {
        return ErrorObject::fromErrno(ENOTCONN, info);
    }
    if (error.category() == asio::error::get_netdb_category() ||
        error.category() == asio::error::get_addrinfo_category()) {
        return ErrorObject(std::string(kNetworkDNSErrorDomain), -65554, info);
    }
    if (error.category() == asio::error::get_ssl_category()) {
        ERR_clear_error();
        const bool untrusted =
            ERR_GET_REASON(static_cast<unsigned long>(error.value())) == SSL_R_CERTIFICATE_VERIFY_FAILED;
        return ErrorObject(std::string(kNetworkTLSErrorDomain), untrusted ? -9807 : -9806, info);
    }
    if (error.category() == boost::system::system_category() ||
        error.category() == boost::system::generic_category()) {
        return ErrorObject::fromErrno(error.value(), info);
    }
    // The peer refused the WebSocket upgrade or broke the protocol.
    return ErrorObject::fromErrno(ECONNABORTED, info);
}

}  // namespace

bool isNetworkError(const ErrorObject& error) {
    return error.domain() == kPOSIXErrorDomain || error.domain() == kNetworkDNSErrorDomain ||
           error.domain() == kNetworkTLSErrorDomain;
}

std::string ConnectionState::description() const {
    const std::string reason = error ? "(" + error->domain() + " " + std::to_string(error->code()) + ")" : "";
    switch (kind) {
        case Kind::setup:
            return "setup";
        case Kind::preparing:
            return "preparing";
        case Kind::waiting:
            return "waiting" + reason;
        case Kind::ready:
            return "ready";
        case Kind::failed:
            return "failed" + reason;
        case Kind::cancelled:
            return "cancelled";
    }
    return "unknown";
}

std::string_view toString(WebSocketOpcode opcode) {
    switch (opcode) {
        case WebSocketOpcode::continuation:
            return "cont";
        case WebSocketOpcode::text:
            return "text";
        case WebSocketOpcode::binary:
            return "binary";
        case WebSocketOpcode::close:
            return "close";
        case WebSocketOpcode::ping:
            return "ping";
        case WebSocketOpcode::pong:
            return "pong";
    }
    return "unknown";
}

struct NetworkConnection::Impl : std::enable_shared_from_this<NetworkConnection::Impl> {
    struct Outgoing {
        std::optional<Data> content;
        ContentContext context;
        SendCompletion completion;
    };

    explicit Impl(URL endpoint) : endpoint(std::move(endpoint)) {}

    URL endpoint;
    std::shared_ptr<Clock> clock = Clock::shared();
    ConnectionParameters parameters;
    std::string host;
    std::string port;
    std::string target;

    mutable std::mutex mutex;
    ConnectionState state;
    StateHandler stateHandler;
    FlagHandler viabilityHandler;
    FlagHandler betterPathHandler;
    std::shared_ptr<DispatchQueue> queue;

    // Socket thread only.
    tcp::resolver resolver{ioContext()};
    std::unique_ptr<detail::WebSocketTransport> transport;
    beast::flat_buffer buffer;
    std::deque<ReceiveCompletion> receives;
    // Messages read ahead of the receives that will take them: reading never stops while the
    // connection is open, so control frames (pongs, the peer's close) are always seen.
    std::deque<std::pair<Data, WebSocketMetadata>> inbox;
    std::optional<ErrorObject>
        receiveError;  // what receives get once the inbox is empty and the connection ended
    // The end state, held back until the receives have had everything read before the end: the
    // peer's close message, or the error that ended the connection. A receive loop that stops at
    // that state has then seen all of it.
    std::optional<ConnectionState> heldEnd;
    bool lastReceiveDone = true;
    std::deque<Outgoing> sends;
    std::deque<WebSocketMetadata> pongWaiters;
    bool started = false;
    bool ready = false;
    bool ended = false;
    bool reading = false;
    bool writing = false;
    bool closing = false;  // our close frame is out; the close handshake ends the connection
    bool viable = false;
    // The time limit of the step under way; a timer from an earlier step finds its generation gone.
    TimerId deadline = 0;
    std::uint64_t deadlineGeneration = 0;
    NetworkPath lastPath;
    std::optional<NetworkPathMonitor::ObserverId> pathObserver;

    void deliver(std::function<void()> work) {
        if (queue) queue->async(std::move(work));
    }

    void setState(ConnectionState next) {
        StateHandler handler;
        {
            std::lock_guard lock(mutex);
            state = next;
            handler = stateHandler;
        }
        if (handler) deliver([handler, next] { handler(next); });
    }

    void setViable(bool value) {
        if (viable == value) return;
        viable = value;
        FlagHandler handler;
        {
            std::lock_guard lock(mutex);
            handler = viabilityHandler;
        }
        if (handler) deliver([handler, value] { handler(value); });
    }

    void begin() {
        if (started) return;
        started = true;
        pathObserver = NetworkPathMonitor::shared().addObserver(
            [onPath = guard(weak_from_this(), &Impl::pathChanged)](const NetworkPath& path) {
                asio::post(ioContext(), [onPath, path]() mutable { onPath(path); });
            });
        lastPath = NetworkPathMonitor::shared().currentPath();
        setState({ConnectionState::Kind::preparing, std::nullopt});
        if (lastPath.status != NetworkPath::Status::satisfied) {
            setState({ConnectionState::Kind::waiting, ErrorObject::fromErrno(ENETDOWN)});
            return;
        }
        connect();
    }

    void pathChanged(const NetworkPath& path) {
        const NetworkPath previous = lastPath;
        lastPath = path;
        if (ended) return;
        const bool satisfied = path.status == NetworkPath::Status::satisfied;
        if (!ready) {
            ConnectionState current;
            {
                std::lock_guard lock(mutex);
                current = state;
            }
            if (satisfied && current.kind == ConnectionState::Kind::waiting) {
                setState({ConnectionState::Kind::preparing, std::nullopt});
                connect();
            }
            return;
        }
        if (!satisfied) {
            setViable(false);
        } else if (!viable) {
            setViable(true);
        } else if (path.availableInterfaces != previous.availableInterfaces) {
            FlagHandler handler;
            {
                std::lock_guard lock(mutex);
                handler = betterPathHandler;
            }
            if (handler) deliver([handler] { handler(true); });
        }
    }

    void connect() {
        limitStep(parameters.timeLimits.connect, "The connection attempt");
        if (isLoopbackHostName(host)) {
            // Never looked up: "localhost" and the names below it are this machine.
            unsigned number = 0;
            std::from_chars(port.data(), port.data() + port.size(), number);
            const auto portNumber = static_cast<std::uint16_t>(number);
            const std::array<tcp::endpoint, 2> loopback{
                tcp::endpoint(asio::ip::address_v4::loopback(), portNumber),
                tcp::endpoint(asio::ip::address_v6::loopback(), portNumber)};
            auto results = tcp::resolver::results_type::create(loopback.begin(), loopback.end(), host, port);
            asio::post(ioContext(), [self = shared_from_this(), results = std::move(results)] {
                if (!self->ended) self->openSocket(results);
            });
            return;
        }
        resolver.async_resolve(
            host, port,
            [self = shared_from_this()](beast::error_code error, tcp::resolver::results_type results) {
                if (self->ended) return;
                if (error) return self->fail(errorFrom(error));
                self->openSocket(results);
            });
    }

    void openSocket(const tcp::resolver::results_type& results) {
        transport = parameters.usesTLS ? detail::makeTlsTransport(ioContext(), host)
                                       : detail::makePlainTransport(ioContext());
        transport->connect(results, [self = shared_from_this()](beast::error_code error) {
            if (self->ended) return;
            if (error) return self->fail(errorFrom(error));
            self->transport->setNoDelay();
            if (self->parameters.usesTLS)
                self->limitStep(self->parameters.timeLimits.tlsHandshake, "The TLS handshake");
            self->transport->secure([self](beast::error_code error) {
                if (self->ended) return;
                if (error) return self->fail(errorFrom(error));
                self->upgrade();
            });
        });
    }

    void upgrade() {
        limitStep(parameters.timeLimits.upgrade, "The WebSocket upgrade");
        transport->upgrade(host + ":" + port, target,
                           guard(weak_from_this(), [](Impl& self) { self.pongArrived(std::nullopt); }),
                           [self = shared_from_this()](beast::error_code error) {
                               if (self->ended) return;
                               if (error) return self->fail(errorFrom(error));
                               self->endStep();
                               self->ready = true;
                               self->setViable(self->lastPath.status == NetworkPath::Status::satisfied);
                               self->setState({ConnectionState::Kind::ready, std::nullopt});
                               self->pumpReads();
                               self->pumpSends();
                           });
    }

    void pongArrived(std::optional<ErrorObject> error) {
        if (pongWaiters.empty()) return;
        WebSocketMetadata waiter = std::move(pongWaiters.front());
        pongWaiters.pop_front();
        if (!waiter.pongHandler) return;
        auto target = waiter.pongHandlerQueue ? waiter.pongHandlerQueue : queue;
        if (target) target->async([handler = waiter.pongHandler, error] { handler(error); });
    }

    void pumpReads() {
        if (!ready || ended || reading) return;
        reading = true;
        readPart();
    }

    // Reads a message part by part, so that one over the size limit is noticed after at most one
    // byte too many.
    void readPart() {
        const auto maximum = parameters.webSocket.maximumMessageSize;
        const std::size_t limit = maximum ? *maximum - std::min(buffer.size(), *maximum) + 1 : 0;
        transport->readSome(buffer, limit, [self = shared_from_this(), maximum](beast::error_code error) {
            const bool tooBig = !error && maximum && self->buffer.size() > *maximum;
            if (!error && !tooBig && !self->transport->messageDone()) return self->readPart();
            self->reading = false;
            if (tooBig) return self->refuseMessageTooBig();
            self->onRead(error);
        });
    }

    void onRead(beast::error_code error) {
        if (ended) return;
        // A close we started takes over reading until the peer's close frame arrives.
        if (closing && error == asio::error::operation_aborted) return;
        if (!error) {
            const bool text = transport->gotText();
            Data content(buffer.data().data(), buffer.size());
            buffer.consume(buffer.size());
            WebSocketMetadata metadata;
            metadata.opcode = text ? WebSocketOpcode::text : WebSocketOpcode::binary;
            inbox.emplace_back(std::move(content), std::move(metadata));
            deliverInbox();
            pumpReads();
            return;
        }
        if (error == websocket::error::closed) return closed();
        fail(errorFrom(error));
    }

    // Tells the peer with close code 1009 and ends with EMSGSIZE once the closing handshake is over.
    void refuseMessageTooBig() {
        if (ended) return;
        const auto limit = std::to_string(parameters.webSocket.maximumMessageSize.value_or(0));
        receiveError = ErrorObject::fromErrno(
            EMSGSIZE, {{std::string(kLocalizedFailureReasonErrorKey),
                        "A message was larger than the limit of " + limit + " bytes"}});
        buffer.consume(buffer.size());
        closing = true;
        limitStep(parameters.timeLimits.close, "The closing handshake");
        transport->close(websocket::close_reason(websocket::close_code::too_big),
                         [self = shared_from_this()](beast::error_code) {
                             if (!self->ended) self->fail(ErrorObject(*self->receiveError));
                         });
    }

    // The close handshake is over: the peer's close frame is the last message.
    void closed() {
        const websocket::close_reason reason =
            transport ? transport->closeReason() : websocket::close_reason();
        WebSocketMetadata metadata;
        metadata.opcode = WebSocketOpcode::close;
        metadata.closeCode = static_cast<std::uint16_t>(reason.code);
        inbox.emplace_back(Data(std::string_view(reason.reason.data(), reason.reason.size())), metadata);
        end({ConnectionState::Kind::cancelled, std::nullopt}, ErrorObject::fromErrno(ECANCELED));
    }

    void deliverInbox() {
        while (!receives.empty() && !inbox.empty()) {
            ReceiveCompletion completion = std::move(receives.front());
            receives.pop_front();
            auto [content, metadata] = std::move(inbox.front());
            inbox.pop_front();
            ContentContext context{"", {std::move(metadata)}};
            deliver([completion, content = std::move(content), context = std::move(context)] {
                completion(content, context, true, std::nullopt);
            });
        }
    }

    void failReceives(const ErrorObject& error) {
        if (!inbox.empty()) return;
        while (!receives.empty()) {
            ReceiveCompletion completion = std::move(receives.front());
            receives.pop_front();
            deliver([completion, error] { completion(std::nullopt, std::nullopt, true, error); });
        }
    }

    void pumpSends() {
        if (!ready || ended || writing || sends.empty()) return;
        writing = true;
        Outgoing& next = sends.front();
        const WebSocketMetadata* metadata = next.context.webSocketMetadata();
        const WebSocketOpcode opcode = metadata ? metadata->opcode : WebSocketOpcode::binary;
        const std::string payload = next.content ? next.content->toString() : std::string();
        auto done = [self = shared_from_this()](beast::error_code error) { self->sent(error); };
        switch (opcode) {
            case WebSocketOpcode::text:
            case WebSocketOpcode::binary:
            case WebSocketOpcode::continuation: {
                const Data* bytes = next.content ? &*next.content : nullptr;
                transport->write(opcode == WebSocketOpcode::text,
                                 bytes ? asio::buffer(bytes->data(), bytes->size()) : asio::const_buffer(),
                                 done);
                break;
            }
            case WebSocketOpcode::ping:
                pongWaiters.push_back(*metadata);
                transport->ping(websocket::ping_data(payload.substr(0, 125)), done);
                break;
            case WebSocketOpcode::pong:
                transport->pong(websocket::ping_data(payload.substr(0, 125)), done);
                break;
            case WebSocketOpcode::close:
                closing = true;
                limitStep(parameters.timeLimits.close, "The closing handshake");
                transport->close(
                    websocket::close_reason(static_cast<websocket::close_code>(metadata->closeCode),
                                            payload.substr(0, 123)),
                    done);
                break;
        }
    }

    void sent(beast::error_code error) {
        writing = false;
        if (sends.empty()) return;
        Outgoing done = std::move(sends.front());
        sends.pop_front();
        std::optional<ErrorObject> failure;
        if (error) failure = errorFrom(error);
        if (done.completion) deliver([completion = done.completion, failure] { completion(failure); });
        const WebSocketMetadata* metadata = done.context.webSocketMetadata();
        if (metadata && metadata->opcode == WebSocketOpcode::close && !ended) {
            if (failure) return fail(*failure);
            return closed();
        }
        pumpSends();
    }

    void fail(const ErrorObject& error) {
        if (!receiveError) receiveError = error;
        end({ConnectionState::Kind::failed, error}, error);
    }

    // Ends the connection for good: pending sends and pong waits fail with `pending`. An open
    // connection reports its end state only after its last receive (see settle()).
    void end(ConnectionState final, const ErrorObject& pending) {
        if (ended) return;
        ended = true;
        // The peer's close message is the last receive; a failure is handed to a receive first.
        lastReceiveDone = !ready || final.kind == ConnectionState::Kind::cancelled;
        ready = false;
        endStep();
        if (pathObserver) NetworkPathMonitor::shared().removeObserver(*pathObserver);
        pathObserver.reset();
        closeSocket();
        while (!sends.empty()) {
            auto completion = std::move(sends.front().completion);
            sends.pop_front();
            if (completion) deliver([completion, pending] { completion(pending); });
        }
        while (!pongWaiters.empty()) pongArrived(pending);
        if (!receiveError) receiveError = ErrorObject::fromErrno(ECANCELED);
        heldEnd = std::move(final);
        settle();
    }

    // Hands what the connection received to the waiting receives; once it has ended and the last
    // receive is done, reports the end state, and fails every later receive.
    void settle() {
        deliverInbox();
        if (!ended || !inbox.empty()) return;
        if (!lastReceiveDone && !receives.empty()) {
            failReceives(*receiveError);
            lastReceiveDone = true;
        }
        if (lastReceiveDone && heldEnd) setState(*std::exchange(heldEnd, std::nullopt));
        if (lastReceiveDone) failReceives(*receiveError);
    }

    // Our own cancel: nothing left unreceived is wanted any more.
    void cancelByOwner() {
        inbox.clear();
        lastReceiveDone = true;
        if (ended) return settle();
        end({ConnectionState::Kind::cancelled, std::nullopt}, ErrorObject::fromErrno(ECANCELED));
    }

    // Gives the step that starts now `seconds` on the platform clock.
    void limitStep(double seconds, std::string step) {
        endStep();
        const std::uint64_t generation = ++deadlineGeneration;
        auto expire = guard(weak_from_this(), [generation, step = std::move(step)](Impl& self) {
            if (self.ended || self.deadlineGeneration != generation) return;
            self.deadline = 0;
            self.fail(ErrorObject::fromErrno(
                ETIMEDOUT, {{std::string(kLocalizedFailureReasonErrorKey), step + " timed out"}}));
        });
        deadline = clock->schedule(clock->uptime() + seconds,
                                   [expire = std::move(expire)] { asio::post(ioContext(), expire); });
    }

    void endStep() {
        ++deadlineGeneration;
        if (deadline != 0) clock->cancel(std::exchange(deadline, 0));
    }

    void closeSocket() {
        resolver.cancel();
        if (transport) transport->shutdown();
    }
};

std::shared_ptr<NetworkConnection> NetworkConnection::make(URL endpoint, ConnectionParameters parameters) {
    auto impl = std::make_shared<Impl>(endpoint);
    impl->parameters = parameters;
    impl->host = endpoint.host().value_or("");
    const bool secure = endpoint.scheme() != "ws" && endpoint.scheme() != "http";
    impl->port = std::to_string(endpoint.port().value_or(secure ? 443 : 80));
    impl->target = endpoint.percentEncodedPath().empty() ? "/" : endpoint.percentEncodedPath();
    if (endpoint.query()) impl->target += "?" + *endpoint.query();
    return std::make_shared<NetworkConnection>(std::move(impl));
}

NetworkConnection::NetworkConnection(std::shared_ptr<Impl> impl) : impl_(std::move(impl)) {}

NetworkConnection::~NetworkConnection() {
    asio::post(ioContext(), [impl = impl_] {
        if (impl->ended) return;
        impl->ended = true;
        impl->endStep();
        if (impl->pathObserver) NetworkPathMonitor::shared().removeObserver(*impl->pathObserver);
        impl->closeSocket();
    });
}

const URL& NetworkConnection::endpoint() const {
    return impl_->endpoint;
}

ConnectionState NetworkConnection::state() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->state;
}

void NetworkConnection::setStateUpdateHandler(StateHandler handler) {
    std::lock_guard lock(impl_->mutex);
    impl_->stateHandler = std::move(handler);
}

void NetworkConnection::setViabilityUpdateHandler(FlagHandler handler) {
    std::lock_guard lock(impl_->mutex);
    impl_->viabilityHandler = std::move(handler);
}

void NetworkConnection::setBetterPathUpdateHandler(FlagHandler handler) {
    std::lock_guard lock(impl_->mutex);
    impl_->betterPathHandler = std::move(handler);
}

void NetworkConnection::start(std::shared_ptr<DispatchQueue> queue) {
    asio::post(ioContext(), [impl = impl_, queue = std::move(queue)]() mutable {
        if (impl->started) return;
        impl->queue = std::move(queue);
        impl->begin();
    });
}

void NetworkConnection::cancel() {
    asio::post(ioContext(), [impl = impl_] { impl->cancelByOwner(); });
}

void NetworkConnection::receiveMessage(ReceiveCompletion completion) {
    asio::post(ioContext(), [impl = impl_, completion = std::move(completion)]() mutable {
        impl->receives.push_back(std::move(completion));
        impl->settle();
    });
}

void NetworkConnection::send(std::optional<Data> content, ContentContext context, bool,
                             SendCompletion completion) {
    asio::post(ioContext(), [impl = impl_, content = std::move(content), context = std::move(context),
                             completion = std::move(completion)]() mutable {
        if (impl->ended) {
            if (completion) impl->deliver([completion] { completion(ErrorObject::fromErrno(ENOTCONN)); });
            return;
        }
        impl->sends.push_back({std::move(content), std::move(context), std::move(completion)});
        impl->pumpSends();
    });
}

}  // namespace platform::net

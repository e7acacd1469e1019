#pragma once

// The HTTP and WebSocket sessions, over any stream type. Each transport's unit includes this and
// instantiates Server::State::accept for its own stream.

#include "Backend/Detail/ServerState.h"

#include <Runtime/Clock.h>
#include <Runtime/Guard.h>

#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <deque>
#include <exception>
#include <optional>
#include <string>
#include <type_traits>

namespace mirevan::backend {

namespace detail {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
namespace ssl = asio::ssl;

inline Request makeRequest(const http::request<http::string_body>& message) {
    Request request;
    request.method = std::string(message.method_string());
    request.target = std::string(message.target());
    const auto question = request.target.find('?');
    request.path = request.target.substr(0, question);
    if (question != std::string::npos) request.query = request.target.substr(question + 1);
    for (const auto& field : message) {
        std::string name(field.name_string());
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        auto [entry, inserted] = request.headers.emplace(name, std::string(field.value()));
        if (!inserted) entry->second += ", " + std::string(field.value());
    }
    request.body = message.body();
    return request;
}

// A time limit: `expire` runs on the clock's thread unless cancelled first.
class Deadline {
public:
    Deadline() = default;
    Deadline(const Deadline&) = delete;
    Deadline& operator=(const Deadline&) = delete;
    ~Deadline() { cancel(); }

    void arm(std::shared_ptr<platform::Clock> clock, double seconds, std::function<void()> expire) {
        cancel();
        clock_ = std::move(clock);
        timer_ = clock_->schedule(clock_->uptime() + seconds, std::move(expire));
    }
    void cancel() {
        if (timer_ != 0) clock_->cancel(std::exchange(timer_, 0));
    }

private:
    std::shared_ptr<platform::Clock> clock_;
    platform::TimerId timer_ = 0;
};

// Closes `session` on its own thread once the server's handshake time has passed, unless the
// deadline is cancelled first.
template <class Session, class Executor>
void abortAfterHandshakeTime(Deadline& deadline, const Server::State& state,
                             const std::shared_ptr<Session>& session, Executor executor) {
    deadline.arm(state.clock, state.options.handshakeTimeout,
                 [executor, abort = platform::guard(std::weak_ptr<Session>(session), &Session::abort)] {
                     asio::post(executor, abort);
                 });
}

template <class Stream>
class WebSocketSession final : public Session,
                               public WebSocketPeer,
                               public std::enable_shared_from_this<WebSocketSession<Stream>> {
public:
    using std::enable_shared_from_this<WebSocketSession<Stream>>::shared_from_this;

    WebSocketSession(Server::State& state, Stream stream, std::string path)
        : state_(state), ws_(std::move(stream)), path_(std::move(path)) {}

    void run(http::request<http::string_body> upgrade) {
        websocket::stream_base::timeout timeouts{};
        timeouts.handshake_timeout = websocket::stream_base::none();
        timeouts.idle_timeout = websocket::stream_base::none();
        timeouts.keep_alive_pings = false;
        ws_.set_option(timeouts);
        ws_.read_message_max(64 * 1024 * 1024);
        ws_.control_callback([this](websocket::frame_type kind, beast::string_view) {
            if (kind != websocket::frame_type::ping) return;
            std::lock_guard lock(state_.mutex);
            ++state_.pings;
        });
        abortAfterHandshakeTime(handshake_, state_, shared_from_this(), ws_.get_executor());
        ws_.async_accept(upgrade, [self = shared_from_this()](beast::error_code error) {
            self->handshake_.cancel();
            if (!error) self->read();
        });
    }

    void send(WebSocketMessage message) override {
        enqueue({Outgoing::Kind::message, message.binary, std::move(message.payload), 0});
    }
    void close(std::uint16_t code, std::string reason) override {
        enqueue({Outgoing::Kind::close, false, std::move(reason), code});
    }
    void ping(std::string payload) override { enqueue({Outgoing::Kind::ping, false, std::move(payload), 0}); }
    void drop() override {
        asio::post(ws_.get_executor(), [self = shared_from_this()] { self->abort(); });
    }
    void stopReading() override { reads_ = false; }
    std::shared_ptr<WebSocketPeer> shared() override { return shared_from_this(); }
    void abort() override {
        beast::error_code ignored;
        beast::get_lowest_layer(ws_).socket().shutdown(tcp::socket::shutdown_both, ignored);
        beast::get_lowest_layer(ws_).socket().close(ignored);
        parked_.reset();
    }

private:
    struct Outgoing {
        enum class Kind { message, close, ping } kind;
        bool binary;
        std::string payload;
        std::uint16_t code;
    };

    void read() {
        ws_.async_read(buffer_, [self = shared_from_this()](beast::error_code error, std::size_t) {
            self->onRead(error);
        });
    }

    void onRead(beast::error_code error) {
        if (error) {
            if (error == websocket::error::closed) {
                std::lock_guard lock(state_.mutex);
                state_.closeCodes.push_back(static_cast<std::uint16_t>(ws_.reason().code));
            }
            return;
        }
        WebSocketMessage message{!ws_.got_text(), beast::buffers_to_string(buffer_.data())};
        buffer_.consume(buffer_.size());
        {
            std::lock_guard lock(state_.mutex);
            if (state_.options.recordsTraffic) state_.webSocketMessages.push_back(message);
        }
        const WebSocketHandler handler = state_.webSocketHandlerFor(path_);
        if (handler) {
            handler(*this, message);
        } else {
            send(message);
        }
        if (reads_) {
            read();
        } else {
            parked_ = shared_from_this();  // nothing pending holds the session any more
        }
    }

    void enqueue(Outgoing outgoing) {
        asio::post(ws_.get_executor(), [self = shared_from_this(), outgoing = std::move(outgoing)]() mutable {
            self->queue_.push_back(std::move(outgoing));
            self->pump();
        });
    }

    void pump() {
        if (writing_ || queue_.empty()) return;
        writing_ = true;
        auto done = [self = shared_from_this()](beast::error_code error, auto&&...) {
            self->writing_ = false;
            self->queue_.pop_front();
            if (!error) self->pump();
        };
        Outgoing& next = queue_.front();
        switch (next.kind) {
            case Outgoing::Kind::message:
                ws_.binary(next.binary);
                ws_.async_write(asio::buffer(next.payload), done);
                break;
            case Outgoing::Kind::close:
                ws_.async_close(
                    websocket::close_reason(static_cast<websocket::close_code>(next.code), next.payload),
                    done);
                break;
            case Outgoing::Kind::ping:
                ws_.async_ping(websocket::ping_data(next.payload.substr(0, 125)), done);
                break;
        }
    }

    Server::State& state_;
    websocket::stream<Stream> ws_;
    std::string path_;
    beast::flat_buffer buffer_;
    std::deque<Outgoing> queue_;
    bool writing_ = false;
    std::atomic<bool> reads_{true};
    std::shared_ptr<WebSocketSession> parked_;
    Deadline handshake_;
};

template <class Stream>
class HttpSession final : public Session, public std::enable_shared_from_this<HttpSession<Stream>> {
public:
    using std::enable_shared_from_this<HttpSession<Stream>>::shared_from_this;
    static constexpr bool secure = std::is_same_v<Stream, TlsStream>;

    HttpSession(Server::State& state, tcp::socket socket)
        : state_(state), stream_(makeStream(state, std::move(socket))) {}

    void run() {
        abortAfterHandshakeTime(handshake_, state_, shared_from_this(),
                                beast::get_lowest_layer(stream_).get_executor());
        if constexpr (secure) {
            stream_.async_handshake(ssl::stream_base::server,
                                    [self = shared_from_this()](beast::error_code error) {
                                        if (!error) self->read();
                                    });
        } else {
            read();
        }
    }

    void abort() override {
        beast::error_code ignored;
        beast::get_lowest_layer(stream_).socket().shutdown(tcp::socket::shutdown_both, ignored);
        beast::get_lowest_layer(stream_).socket().close(ignored);
    }

private:
    static Stream makeStream(Server::State& state, tcp::socket socket) {
        if constexpr (secure) {
            return Stream(std::move(socket), state.tls);
        } else {
            return Stream(std::move(socket));
        }
    }

    void read() {
        parser_.emplace();
        parser_->body_limit(256 * 1024 * 1024);
        http::async_read(stream_, buffer_, *parser_,
                         [self = shared_from_this()](beast::error_code error, std::size_t) {
                             if (!error) self->onRequest();
                         });
    }

    void onRequest() {
        handshake_.cancel();
        auto message = parser_->release();
        if (websocket::is_upgrade(message) && state_.servesWebSocket(std::string(message.target()))) {
            auto session = std::make_shared<WebSocketSession<Stream>>(state_, std::move(stream_),
                                                                      std::string(message.target()));
            state_.track(session);
            session->run(std::move(message));
            return;
        }

        Request request = makeRequest(message);
        if (state_.options.recordsTraffic) {
            std::lock_guard lock(state_.mutex);
            state_.requests.push_back(request);
        }
        Response answer;
        try {
            answer = state_.handlers.answer(request);
        } catch (const std::exception& error) {
            answer = Response::text(500, error.what());
        }

        switch (answer.kind) {
            case Response::Kind::drop:
                abort();
                return;
            case Response::Kind::stall:
                // Keep the connection open, unanswered, until the client gives up or the server stops.
                stream_.async_read_some(asio::buffer(scratch_),
                                        [self = shared_from_this()](beast::error_code, std::size_t) {});
                return;
            case Response::Kind::answer:
                break;
        }

        response_ = {};
        response_.version(message.version());
        response_.result(static_cast<unsigned>(answer.status));
        response_.set(http::field::server, "mirevan-backend");
        for (auto& [name, value] : answer.headers) response_.insert(name, value);
        response_.body() = std::move(answer.body);
        response_.keep_alive(message.keep_alive());
        response_.prepare_payload();
        http::async_write(stream_, response_,
                          [self = shared_from_this()](beast::error_code error, std::size_t) {
                              if (error) return;
                              if (self->response_.keep_alive()) {
                                  self->read();
                              } else if constexpr (secure) {
                                  self->stream_.async_shutdown([self](beast::error_code) {});
                              } else {
                                  beast::error_code ignored;
                                  self->stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
                              }
                          });
    }

    Server::State& state_;
    Stream stream_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    http::response<http::string_body> response_;
    char scratch_[64];
    Deadline handshake_;
};

}  // namespace detail

template <class Stream>
void Server::State::accept(detail::tcp::acceptor& from) {
    from.async_accept([this, &from](boost::beast::error_code error, detail::tcp::socket socket) {
        if (error) return;  // the acceptor was closed
        {
            std::lock_guard lock(mutex);
            ++accepted;
        }
        boost::beast::error_code ignored;
        socket.set_option(detail::tcp::no_delay(true), ignored);
        auto session = std::make_shared<detail::HttpSession<Stream>>(*this, std::move(socket));
        track(session);
        session->run();
        accept<Stream>(from);
    });
}

}  // namespace mirevan::backend

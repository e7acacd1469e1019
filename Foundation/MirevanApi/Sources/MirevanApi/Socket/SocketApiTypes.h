#pragma once

#include <Core/JSONCoding.h>
#include <Runtime/Error.h>
#include <Runtime/Task.h>

#include <cstdint>
#include <optional>
#include <string>

namespace mirevan {

// A socket event: `static constexpr const char* eventName`, a `Payload` type and a `payload` field.
template <class E>
concept SocketApiEvent = requires(const E& event) {
    typename E::Payload;
    { E::eventName } -> std::convertible_to<std::string_view>;
    event.payload;
};

// An event that expects one answer, whose payload is a `ResponsePayload`, within `timeout()` seconds.
template <class R>
concept SocketApiRequest = SocketApiEvent<R> && requires(const R& request) {
    typename R::ResponsePayload;
    { request.timeout() } -> std::convertible_to<double>;
};

// The default waiting time of a request: 60 seconds.
struct SocketApiRequestDefaults {
    double timeout() const { return 60; }
};

// Where every envelope's "auth" block comes from.
class SocketApiUserIdentity {
public:
    virtual ~SocketApiUserIdentity() = default;
    virtual std::string deviceId() const = 0;
    virtual std::string userId() const = 0;
    virtual platform::Task<std::optional<std::string>> authToken() const = 0;
};

// The payload of the server's "error" answer. "error_message" is the server's text.
class SocketApiError : public platform::Error {
public:
    enum class ErrorCode { unknown, unauthorized };

    SocketApiError(std::optional<ErrorCode> code, std::optional<std::string> message)
        : platform::Error(message.value_or("Socket API error")),
          errorCode(code),
          errorMessage(std::move(message)) {}

    static SocketApiError decode(const platform::Decoder& decoder);

    std::optional<ErrorCode> errorCode;
    std::optional<std::string> errorMessage;
};

constexpr auto codingRawValues(SocketApiError::ErrorCode) {
    using Code = SocketApiError::ErrorCode;
    return platform::intRawValues<Code>({{Code::unknown, -1}, {Code::unauthorized, 1}})
        .withFallback(Code::unknown);
}

struct SocketApiErrorEvent {
    using Payload = SocketApiError;
    static constexpr const char* eventName = "error";
    Payload payload;
};

// The payload of events without data: written as {}, read from anything.
struct EmptySocketApiEventPayload {
    static EmptySocketApiEventPayload decode(const platform::Decoder&) { return {}; }
    void encode(platform::Encoder& encoder) const { encoder.container(); }
};

}  // namespace mirevan

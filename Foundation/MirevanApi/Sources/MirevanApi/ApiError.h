#pragma once

#include <Core/JSONCoding.h>
#include <Runtime/Error.h>

#include <optional>
#include <string>

namespace mirevan {

namespace ApiErrorPayload {
// No payload; decodes from anything.
struct Empty {
    static Empty decode(const platform::Decoder&) { return {}; }
};
// "error_code", required, of the request's own code type.
template <class Code>
struct ErrorCode {
    Code code;
    static ErrorCode decode(const platform::Decoder& decoder) {
        return {decoder.container().template decode<Code>("error_code")};
    }
};
}  // namespace ApiErrorPayload

// The backend's error body; its description is the message meant for the user.
template <class Payload = ApiErrorPayload::Empty>
class ApiError : public platform::Error {
public:
    ApiError(std::optional<std::string> message, std::optional<std::string> title,
             std::optional<std::string> technicalMessage, Payload payload)
        : platform::Error(message.value_or("")),
          message(std::move(message)),
          title(std::move(title)),
          technicalMessage(std::move(technicalMessage)),
          payload(std::move(payload)) {}

    static ApiError decode(const platform::Decoder& decoder) {
        auto container = decoder.container();
        auto message = container.template decodeIfPresent<std::string>("error_message");
        auto title = container.template decodeIfPresent<std::string>("error_title");
        auto technical = container.template decodeIfPresent<std::string>("technical_message");
        return ApiError(std::move(message), std::move(title), std::move(technical),
                        decoder.template decode<Payload>());
    }

    std::optional<std::string> message;
    std::optional<std::string> title;
    std::optional<std::string> technicalMessage;
    Payload payload;
};

}  // namespace mirevan

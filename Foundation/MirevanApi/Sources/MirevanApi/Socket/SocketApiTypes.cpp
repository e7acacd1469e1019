#include <MirevanApi/Socket/SocketApiTypes.h>

namespace mirevan {

SocketApiError SocketApiError::decode(const platform::Decoder& decoder) {
    auto container = decoder.container();
    auto code = container.decodeIfPresent<ErrorCode>("error_code");
    auto message = container.decodeIfPresent<std::string>("error_message");
    return SocketApiError(code, std::move(message));
}

}  // namespace mirevan

#include "Backend/Answers.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace mirevan::backend {

namespace {

int hexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

Response apiError(int status, int code, const std::string& message) {
    return Response::json(status, nlohmann::json({{"error_code", code}, {"error_message", message}}).dump());
}

Response badRequest(const std::string& message) {
    return apiError(400, kBadRequest, message);
}

std::string percentDecoded(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && hexDigitValue(text[i + 1]) >= 0 &&
            hexDigitValue(text[i + 2]) >= 0) {
            out += static_cast<char>(hexDigitValue(text[i + 1]) * 16 + hexDigitValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i] == '+' ? ' ' : text[i];
        }
    }
    return out;
}

std::optional<std::string> queryItem(const Request& request, const std::string& name) {
    const std::string& query = request.query;
    std::size_t start = 0;
    while (start <= query.size()) {
        const std::size_t end = std::min(query.find('&', start), query.size());
        const std::string item = query.substr(start, end - start);
        const std::size_t equals = item.find('=');
        if (percentDecoded(item.substr(0, equals)) == name)
            return equals == std::string::npos ? std::string() : percentDecoded(item.substr(equals + 1));
        start = end + 1;
    }
    return std::nullopt;
}

}  // namespace mirevan::backend

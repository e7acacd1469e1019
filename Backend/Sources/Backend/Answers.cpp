#include "Backend/Answers.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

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

std::string serverDate(double secondsSince1970) {
    // Rounded to the millisecond first, so x.9996 s is the next second's .000, not this one's.
    const auto totalMillis = static_cast<long long>(std::llround(secondsSince1970 * 1000));
    const long long wholeSeconds = totalMillis >= 0 ? totalMillis / 1000 : -((-totalMillis + 999) / 1000);
    const auto whole = static_cast<std::time_t>(wholeSeconds);
    const int millis = static_cast<int>(totalMillis - wholeSeconds * 1000);
    std::tm utc{};
    gmtime_r(&whole, &utc);
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, millis);
    return text;
}

}  // namespace mirevan::backend

#pragma once

#include <Core/Date.h>

#include <functional>
#include <memory>

namespace platform {

class DateFormatter;
class Decoder;
class Encoder;

// How dates are read from JSON. The default is the platform's own form: a number of seconds
// since the 2001-01-01 reference date.
struct DateDecodingStrategy {
    enum class Kind { deferredToDate, secondsSince1970, millisecondsSince1970, iso8601, formatted, custom };

    Kind kind = Kind::deferredToDate;
    std::shared_ptr<const DateFormatter> formatter;
    std::function<Date(const Decoder&)> custom;

    static DateDecodingStrategy deferredToDate() { return {}; }
    static DateDecodingStrategy secondsSince1970() { return {Kind::secondsSince1970, nullptr, nullptr}; }
    static DateDecodingStrategy millisecondsSince1970() {
        return {Kind::millisecondsSince1970, nullptr, nullptr};
    }
    // Internet date-time text without fractional seconds, e.g. 2024-03-05T14:07:09Z.
    static DateDecodingStrategy iso8601() { return {Kind::iso8601, nullptr, nullptr}; }
    static DateDecodingStrategy formatted(std::shared_ptr<const DateFormatter> formatter) {
        return {Kind::formatted, std::move(formatter), nullptr};
    }
    static DateDecodingStrategy customized(std::function<Date(const Decoder&)> decode) {
        return {Kind::custom, nullptr, std::move(decode)};
    }
};

struct DateEncodingStrategy {
    using Kind = DateDecodingStrategy::Kind;

    Kind kind = Kind::deferredToDate;
    std::shared_ptr<const DateFormatter> formatter;
    std::function<void(Date, Encoder&)> custom;

    static DateEncodingStrategy deferredToDate() { return {}; }
    static DateEncodingStrategy secondsSince1970() { return {Kind::secondsSince1970, nullptr, nullptr}; }
    static DateEncodingStrategy millisecondsSince1970() {
        return {Kind::millisecondsSince1970, nullptr, nullptr};
    }
    static DateEncodingStrategy iso8601() { return {Kind::iso8601, nullptr, nullptr}; }
    static DateEncodingStrategy formatted(std::shared_ptr<const DateFormatter> formatter) {
        return {Kind::formatted, std::move(formatter), nullptr};
    }
    static DateEncodingStrategy customized(std::function<void(Date, Encoder&)> encode) {
        return {Kind::custom, nullptr, std::move(encode)};
    }
};

}  // namespace platform

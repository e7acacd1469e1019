#include <Core/ISO8601DateFormatter.h>

#include <chrono>
#include <cmath>
#include <cstdio>

namespace platform {

std::int64_t daysFromCivil(std::int64_t year, unsigned month, unsigned day) {
    // A day past the month's end counts on into the next month (30 February is 2 March), which the
    // parsers' round trip through civilFromDays relies on to refuse it.
    const std::chrono::year_month_day date{std::chrono::year(static_cast<int>(year)),
                                           std::chrono::month(month), std::chrono::day(day)};
    return std::chrono::sys_days(date).time_since_epoch().count();
}

void civilFromDays(std::int64_t days, std::int64_t& year, unsigned& month, unsigned& day) {
    const std::chrono::year_month_day date{std::chrono::sys_days(std::chrono::days(days))};
    year = static_cast<int>(date.year());
    month = static_cast<unsigned>(date.month());
    day = static_cast<unsigned>(date.day());
}

std::string ISO8601DateFormatter::string(Date date) const {
    double seconds = date.timeIntervalSince1970() + secondsFromGMT;
    double whole = std::floor(seconds);
    int millis = static_cast<int>(std::lround((seconds - whole) * 1000));
    if (millis == 1000) {
        whole += 1;
        millis = 0;
    }
    auto total = static_cast<std::int64_t>(whole);
    std::int64_t days = total >= 0 ? total / 86400 : (total - 86399) / 86400;
    std::int64_t secondOfDay = total - days * 86400;
    std::int64_t year;
    unsigned month, day;
    civilFromDays(days, year, month, day);

    char buffer[64];
    int n = std::snprintf(buffer, sizeof buffer, "%04lld-%02u-%02uT%02d:%02d:%02d",
                          static_cast<long long>(year), month, day, static_cast<int>(secondOfDay / 3600),
                          static_cast<int>(secondOfDay / 60 % 60), static_cast<int>(secondOfDay % 60));
    std::string text(buffer, static_cast<std::size_t>(n));
    if (withFractionalSeconds) {
        std::snprintf(buffer, sizeof buffer, ".%03d", millis);
        text += buffer;
    }
    if (secondsFromGMT == 0) {
        text += 'Z';
    } else {
        int offset = std::abs(secondsFromGMT) / 60;
        std::snprintf(buffer, sizeof buffer, "%c%02d:%02d", secondsFromGMT < 0 ? '-' : '+', offset / 60,
                      offset % 60);
        text += buffer;
    }
    return text;
}

namespace {

bool readDigits(std::string_view text, std::size_t& pos, std::size_t count, int& value) {
    if (pos + count > text.size()) return false;
    value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        char c = text[pos + i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    pos += count;
    return true;
}

bool expect(std::string_view text, std::size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

}  // namespace

std::optional<Date> ISO8601DateFormatter::date(std::string_view text) const {
    std::size_t pos = 0;
    int year, month, day, hour, minute, second;
    if (!readDigits(text, pos, 4, year) || !expect(text, pos, '-') || !readDigits(text, pos, 2, month) ||
        !expect(text, pos, '-') || !readDigits(text, pos, 2, day) || !expect(text, pos, 'T') ||
        !readDigits(text, pos, 2, hour) || !expect(text, pos, ':') || !readDigits(text, pos, 2, minute) ||
        !expect(text, pos, ':') || !readDigits(text, pos, 2, second))
        return std::nullopt;
    double fraction = 0;
    if (withFractionalSeconds) {
        if (!expect(text, pos, '.')) return std::nullopt;
        double scale = 0.1;
        std::size_t start = pos;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            fraction += (text[pos] - '0') * scale;
            scale /= 10;
            ++pos;
        }
        if (pos == start) return std::nullopt;
    }
    int offsetSeconds = 0;
    if (pos < text.size() && text[pos] == 'Z') {
        ++pos;
    } else if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        int sign = text[pos] == '-' ? -1 : 1;
        ++pos;
        int oh, om;
        if (!readDigits(text, pos, 2, oh)) return std::nullopt;
        if (pos < text.size() && text[pos] == ':') ++pos;
        if (!readDigits(text, pos, 2, om)) return std::nullopt;
        offsetSeconds = sign * (oh * 3600 + om * 60);
    } else {
        return std::nullopt;
    }
    if (pos != text.size()) return std::nullopt;
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60)
        return std::nullopt;
    std::int64_t days = daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    std::int64_t check;
    unsigned cm, cd;
    civilFromDays(days, check, cm, cd);
    if (cm != static_cast<unsigned>(month) || cd != static_cast<unsigned>(day))
        return std::nullopt;  // e.g. Feb 30
    double seconds =
        static_cast<double>(days * 86400 + hour * 3600 + minute * 60 + second) + fraction - offsetSeconds;
    return Date(seconds);
}

}  // namespace platform

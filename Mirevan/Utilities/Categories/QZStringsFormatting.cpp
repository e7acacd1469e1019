#include <Mirevan/Utilities/Categories/QZStringsFormatting.h>

#include <Core/Calendar.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace mirevan {

namespace {

std::string twoDigits(int hour, int minute, int second) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", hour, minute, second);
    return buffer;
}

// Reads an optional sign and digits at `pos`, the way a number scanner does; moves `pos` past them.
std::optional<int> scanInt(std::string_view text, std::size_t& pos) {
    std::size_t p = pos;
    bool negative = false;
    if (p < text.size() && (text[p] == '+' || text[p] == '-')) negative = text[p++] == '-';
    const std::size_t digitsStart = p;
    long value = 0;
    while (p < text.size() && std::isdigit(static_cast<unsigned char>(text[p]))) {
        if (value < 1'000'000'000) value = value * 10 + (text[p] - '0');
        ++p;
    }
    if (p == digitsStart) return std::nullopt;
    pos = p;
    return static_cast<int>(negative ? -value : value);
}

bool scanChar(std::string_view text, std::size_t& pos, char c) {
    if (pos < text.size() && text[pos] == c) {
        ++pos;
        return true;
    }
    return false;
}

}  // namespace

const platform::DateFormatter& QZStringsFormatting::dateFormatter() {
    static const auto formatter = platform::DateFormatter::make("yyyy-MM-dd", platform::Locale("en_US_POSIX"),
                                                                platform::Calendar::Identifier::gregorian);
    return *formatter;
}

std::string QZStringsFormatting::localTime8601FromDate(platform::Date date) {
    using C = platform::Calendar::Component;
    const auto calendar = platform::Calendar::current();
    const auto parts = calendar.dateComponents({C::hour, C::minute, C::second}, date);
    return time8601FromComponents({.hour = parts.hour, .minute = parts.minute, .second = parts.second});
}

std::string QZStringsFormatting::time8601FromDate(platform::Date date) {
    using C = platform::Calendar::Component;
    const auto calendar = platform::Calendar::current();
    const auto parts = calendar.dateComponents({C::hour, C::minute, C::second}, date);
    return time8601FromComponents({.hour = parts.hour,
                                   .minute = parts.minute,
                                   .second = parts.second,
                                   .timeZone = calendar.timeZone()});
}

std::string QZStringsFormatting::stringPureDate8601FromDate(platform::Date date) {
    static const auto formatter =
        platform::DateFormatter::make("yyyy-MM-dd", platform::Locale("en_US_POSIX"));
    return formatter->string(date);
}

std::string QZStringsFormatting::time8601FromComponents(const TimeOfDayComponents& components) {
    std::string text =
        twoDigits(components.hour.value_or(0), components.minute.value_or(0), components.second.value_or(0));
    if (!components.timeZone) return text;
    const int offset = components.timeZone->secondsFromGMT(platform::Date::now());
    if (offset == 0) return text + "Z";
    const int absolute = std::abs(offset);
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%s%02d:%02d", offset < 0 ? "-" : "+", absolute / 3600,
                  absolute % 3600 / 60);
    return text + buffer;
}

TimeOfDayComponents QZStringsFormatting::componentsFrom8601TimeString(std::string_view text) {
    using C = platform::Calendar::Component;
    const auto today =
        platform::Calendar::current().dateComponents({C::year, C::month, C::day}, platform::Date::now());
    TimeOfDayComponents components{.year = today.year, .month = today.month, .day = today.day};
    std::size_t pos = 0;
    const auto hour = scanInt(text, pos);
    if (!hour) return components;
    components.hour = *hour;
    if (!scanChar(text, pos, ':')) return components;
    const auto minute = scanInt(text, pos);
    if (!minute) return components;
    components.minute = *minute;
    if (scanChar(text, pos, ':')) {
        const auto second = scanInt(text, pos);
        if (!second) return components;
        components.second = *second;
    }
    if (text.find('Z', pos) != std::string_view::npos) {
        components.timeZone = platform::TimeZone::gmt();
        return components;
    }
    const auto signAt = text.find_first_of("+-", pos);
    if (signAt == std::string_view::npos) return components;
    pos = signAt;
    while (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
    const std::string_view signs = text.substr(signAt, pos - signAt);
    int hours = scanInt(text, pos).value_or(0);
    int minutes = 0;
    if (scanChar(text, pos, ':') || hours < 15) {
        minutes = scanInt(text, pos).value_or(0);
    } else {
        minutes = hours % 100;
        hours /= 100;
    }
    const int offset = (hours * 3600 + minutes * 60) * (signs == "-" ? -1 : 1);
    components.timeZone = platform::TimeZone::fromSecondsFromGMT(offset);
    return components;
}

std::optional<platform::Date> QZStringsFormatting::dateFrom8601TimeString(std::string_view text) {
    const auto parsed = componentsFrom8601TimeString(text);
    auto calendar = platform::Calendar::current();
    if (parsed.timeZone) calendar.setTimeZone(*parsed.timeZone);
    return calendar.date({.year = parsed.year,
                          .month = parsed.month,
                          .day = parsed.day,
                          .hour = parsed.hour,
                          .minute = parsed.minute,
                          .second = parsed.second});
}

}  // namespace mirevan

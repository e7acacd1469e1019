#include <Core/TimeZone.h>

#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>

namespace platform {

namespace {

std::mutex& zoneMutex() {
    static std::mutex mutex;
    return mutex;
}

std::optional<TimeZone>& overrideZone() {
    static std::optional<TimeZone> zone;
    return zone;
}

std::string toUTF8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

}  // namespace

TimeZone TimeZone::current() {
    {
        std::lock_guard lock(zoneMutex());
        if (overrideZone()) return *overrideZone();
    }
    // Read once, as the platform caches the system time zone.
    static const std::string host = [] {
        std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::detectHostTimeZone());
        icu::UnicodeString id;
        zone->getID(id);
        std::string identifier = toUTF8(id);
        return identifier.empty() || identifier == "Etc/Unknown" ? std::string("GMT") : identifier;
    }();
    return TimeZone(host);
}

void TimeZone::setCurrent(std::optional<TimeZone> timeZone) {
    std::lock_guard lock(zoneMutex());
    overrideZone() = std::move(timeZone);
}

TimeZone TimeZone::gmt() {
    return TimeZone("GMT");
}

std::optional<TimeZone> TimeZone::named(std::string_view identifier) {
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(
        icu::StringPiece(identifier.data(), static_cast<int32_t>(identifier.size())))));
    icu::UnicodeString id;
    zone->getID(id);
    if (*zone == icu::TimeZone::getUnknown()) return std::nullopt;
    return TimeZone(std::string(identifier));
}

TimeZone TimeZone::fromSecondsFromGMT(int seconds) {
    if (seconds == 0) return gmt();
    int minutes = std::abs(seconds) / 60;
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "GMT%c%02d%02d", seconds < 0 ? '-' : '+', minutes / 60,
                  minutes % 60);
    return TimeZone(buffer);
}

int TimeZone::secondsFromGMT(Date date) const {
    std::unique_ptr<icu::TimeZone> zone(
        icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(identifier_)));
    int32_t raw = 0, dst = 0;
    UErrorCode status = U_ZERO_ERROR;
    zone->getOffset(date.timeIntervalSince1970() * 1000.0, false, raw, dst, status);
    if (U_FAILURE(status)) return 0;
    return (raw + dst) / 1000;
}

}  // namespace platform

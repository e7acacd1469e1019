#pragma once

#include <Core/Date.h>

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// A time zone by its tz database identifier ("Europe/Berlin", "GMT"), backed by ICU.
class TimeZone {
public:
    // The device's time zone: the one set with setCurrent, else the system's (TZ), read once.
    static TimeZone current();
    // Replaces the device time zone for this process (tests); nullopt restores the system's.
    static void setCurrent(std::optional<TimeZone> timeZone);

    static TimeZone gmt();
    // Absent for identifiers ICU does not know.
    static std::optional<TimeZone> named(std::string_view identifier);
    // A fixed offset, named like "GMT+0100".
    static TimeZone fromSecondsFromGMT(int seconds);

    const std::string& identifier() const { return identifier_; }
    int secondsFromGMT(Date date) const;

    friend bool operator==(const TimeZone&, const TimeZone&) = default;

private:
    explicit TimeZone(std::string identifier) : identifier_(std::move(identifier)) {}

    std::string identifier_;
};

}  // namespace platform

#pragma once

#include <compare>

namespace platform {

// A point in time: seconds since 1970-01-01 00:00:00 UTC, fractional.
struct Date {
    // Seconds between 1970-01-01 and the 2001-01-01 reference date.
    static constexpr double kTimeIntervalBetween1970AndReferenceDate = 978307200.0;

    double secondsSince1970 = 0;

    constexpr Date() = default;
    constexpr explicit Date(double timeIntervalSince1970) : secondsSince1970(timeIntervalSince1970) {}

    // The current time, read from Clock::shared() (the manual clock in tests).
    static Date now();
    static constexpr Date fromTimeIntervalSince1970(double seconds) { return Date(seconds); }
    static constexpr Date fromTimeIntervalSinceReferenceDate(double seconds) {
        return Date(seconds + kTimeIntervalBetween1970AndReferenceDate);
    }
    static Date distantPast();
    static Date distantFuture();

    constexpr double timeIntervalSince1970() const { return secondsSince1970; }
    constexpr double timeIntervalSinceReferenceDate() const {
        return secondsSince1970 - kTimeIntervalBetween1970AndReferenceDate;
    }
    constexpr double timeIntervalSince(Date other) const { return secondsSince1970 - other.secondsSince1970; }
    // Negative for dates in the past.
    double timeIntervalSinceNow() const;
    constexpr Date addingTimeInterval(double seconds) const { return Date(secondsSince1970 + seconds); }

    friend constexpr Date operator+(Date date, double seconds) { return date.addingTimeInterval(seconds); }
    friend constexpr Date operator-(Date date, double seconds) { return date.addingTimeInterval(-seconds); }
    friend constexpr double operator-(Date a, Date b) { return a.timeIntervalSince(b); }
    Date& operator+=(double seconds) {
        secondsSince1970 += seconds;
        return *this;
    }
    Date& operator-=(double seconds) {
        secondsSince1970 -= seconds;
        return *this;
    }

    friend constexpr auto operator<=>(const Date&, const Date&) = default;
};

}  // namespace platform

#pragma once

#include <Core/Date.h>

#include <variant>

namespace mirevan {

// The signed-in user's age status as the backend judges it; the package itself computes no age.
struct AgeGateStatus {
    // Under age: the date of birth cannot change before `lockedUntil`; `age` in whole years.
    struct Locked {
        platform::Date lockedUntil;
        int age = 0;
        friend bool operator==(const Locked&, const Locked&) = default;
    };
    struct Unknown {
        friend bool operator==(const Unknown&, const Unknown&) = default;
    };
    // A date of birth is needed; right after a save it means the date was refused as too young.
    struct RequestAge {
        friend bool operator==(const RequestAge&, const RequestAge&) = default;
    };
    struct Success {
        friend bool operator==(const Success&, const Success&) = default;
    };

    std::variant<Locked, Unknown, RequestAge, Success> value{Unknown{}};

    static AgeGateStatus locked(platform::Date until, int age) { return {Locked{until, age}}; }
    static AgeGateStatus unknown() { return {Unknown{}}; }
    static AgeGateStatus requestAge() { return {RequestAge{}}; }
    static AgeGateStatus success() { return {Success{}}; }

    bool isLocked() const { return std::holds_alternative<Locked>(value); }
    bool isRequestAge() const { return std::holds_alternative<RequestAge>(value); }
    bool isSuccess() const { return std::holds_alternative<Success>(value); }

    friend bool operator==(const AgeGateStatus&, const AgeGateStatus&) = default;
};

}  // namespace mirevan

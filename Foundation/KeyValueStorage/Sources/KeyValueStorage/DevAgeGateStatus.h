#pragma once

#include <Core/Coding.h>
#include <Core/Date.h>

#include <variant>

namespace mirevan {

// The developer's stand-in for the age-gate status the backend would give.
struct DevAgeGateStatus {
    struct Locked {
        platform::Date until;
        friend bool operator==(const Locked&, const Locked&) = default;
    };
    struct Unknown {
        friend bool operator==(const Unknown&, const Unknown&) = default;
    };
    struct RequestAge {
        friend bool operator==(const RequestAge&, const RequestAge&) = default;
    };
    struct Success {
        friend bool operator==(const Success&, const Success&) = default;
    };

    std::variant<Locked, Unknown, RequestAge, Success> value;

    friend bool operator==(const DevAgeGateStatus&, const DevAgeGateStatus&) = default;
};

}  // namespace mirevan

// One member named after the case: {"locked":{"_0":date}}, {"unknown":{}}, {"requestAge":{}},
// {"success":{}}.
template <>
struct platform::Coding<mirevan::DevAgeGateStatus> {
    static std::string typeName() { return "DevAgeGateStatus"; }
    static mirevan::DevAgeGateStatus decode(const Decoder& decoder);
    static void encode(Encoder& encoder, const mirevan::DevAgeGateStatus& value);
};

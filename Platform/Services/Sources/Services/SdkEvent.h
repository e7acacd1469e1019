#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace platform::services {

// A property value as the third-party SDKs take it.
using SdkValue = std::variant<std::string, bool, std::int64_t, double>;
using SdkProperties = std::map<std::string, SdkValue>;

// One event as a stand-in SDK received it.
struct SdkEvent {
    std::string name;
    SdkProperties properties;

    friend bool operator==(const SdkEvent&, const SdkEvent&) = default;
};

// The value as text, the way the stand-ins write it to the log.
std::string describe(const SdkValue& value);
// "name {key: value, ...}".
std::string describe(const SdkEvent& event);

}  // namespace platform::services

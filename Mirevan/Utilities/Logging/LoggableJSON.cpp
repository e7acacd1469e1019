#include <Mirevan/Utilities/Logging/LoggableJSON.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <iterator>
#include <string_view>

namespace mirevan {

namespace {

constexpr std::string_view kSecretKeys[] = {"auth_token", "password", "email", "birthday", "security_token"};

void mask(platform::JSONValue& value) {
    if (value.is_object()) {
        for (auto& [key, member] : value.items()) {
            if (std::find(std::begin(kSecretKeys), std::end(kSecretKeys), key) != std::end(kSecretKeys) &&
                !member.is_null())
                member = "***";
            else
                mask(member);
        }
    } else if (value.is_array()) {
        for (auto& element : value) mask(element);
    }
}

}  // namespace

std::string loggableJSON(const platform::JSONValue& value) {
    platform::JSONValue copy = value;
    mask(copy);
    return copy.dump(-1, ' ', false, platform::JSONValue::error_handler_t::replace);
}

}  // namespace mirevan

#include <Mirevan/Utilities/Logging/LoggableJSON.h>

#include <Core/JSONText.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <iterator>
#include <string_view>

namespace mirevan {

namespace {

constexpr std::string_view kSecretKeys[] = {"auth_token", "password", "email", "birthday", "security_token"};

}  // namespace

std::string loggableJSON(const platform::JSONValue& value) {
    // Masked while written, without a copy or recursion: a hostile value of any depth logs safely.
    return platform::serializeJSON(value, [](std::string_view key, const platform::JSONValue& member) {
        return !member.is_null() &&
               std::find(std::begin(kSecretKeys), std::end(kSecretKeys), key) != std::end(kSecretKeys);
    });
}

}  // namespace mirevan

#include <Utilities/LogMasking.h>

#include <Core/JSONText.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cctype>

namespace mirevan {

namespace {

constexpr std::array<std::string_view, 6> kSecretWords{"password", "token",    "secret",
                                                       "email",    "birthday", "phone"};
// Short names that would mask unrelated keys as substrings ("dob" in "adobe") are matched whole.
constexpr std::array<std::string_view, 1> kSecretKeys{"dob"};

bool masksMember(std::string_view key, const platform::JSONValue& member) {
    return !member.is_null() && isSecretLogKey(key);
}

}  // namespace

bool isSecretLogKey(std::string_view key) {
    std::string lowered(key);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (std::find(kSecretKeys.begin(), kSecretKeys.end(), lowered) != kSecretKeys.end()) return true;
    return std::any_of(kSecretWords.begin(), kSecretWords.end(),
                       [&](std::string_view word) { return lowered.find(word) != std::string::npos; });
}

std::string loggableJSON(const platform::JSONValue& value) {
    return platform::serializeJSON(value, masksMember);
}

std::string loggableBody(std::string_view body) {
    if (body.empty()) return {};
    // The library's parser keeps its own stack, so a body of any depth parses; the masked writer
    // needs no recursion either.
    const auto tree = nlohmann::json::parse(body, nullptr, false);
    if (!tree.is_discarded() && (tree.is_object() || tree.is_array())) return loggableJSON(tree);
    return "*** (" + std::to_string(body.size()) + " bytes)";
}

std::string loggableURL(std::string_view url) {
    const auto fragment = url.find('#');
    if (fragment != std::string_view::npos) url = url.substr(0, fragment);
    const auto question = url.find('?');
    if (question == std::string_view::npos) return std::string(url);
    std::string result(url.substr(0, question));
    char separator = '?';
    std::string_view query = url.substr(question + 1);
    while (true) {
        const auto ampersand = query.find('&');
        const std::string_view item = query.substr(0, ampersand);
        result += separator;
        separator = '&';
        const auto equals = item.find('=');
        result += item.substr(0, equals);
        if (equals != std::string_view::npos) result += "=***";
        if (ampersand == std::string_view::npos) break;
        query.remove_prefix(ampersand + 1);
    }
    return result;
}

}  // namespace mirevan

#include <MirevanApi/HttpLoggerDefaults.h>

#include <Core/JSONText.h>
#include <Logger/Logger.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>

namespace mirevan {

namespace {

bool isSecretKey(std::string_view name) {
    std::string key(name);
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
    return key.find("password") != std::string::npos || key.find("token") != std::string::npos;
}

class MaskingHttpLogger final : public HttpLogger {
public:
    using HttpLogger::HttpLogger;

protected:
    std::string bodyText(const platform::Data& body) const override {
        return maskSecretsInBody(HttpLogger::bodyText(body));
    }
};

}  // namespace

std::string maskSecretsInBody(const std::string& body) {
    auto tree = nlohmann::json::parse(body, nullptr, false);
    if (tree.is_discarded() || !(tree.is_object() || tree.is_array())) return body;
    // The library's parser keeps its own stack and frees trees without recursion; masking while
    // writing keeps the whole walk free of recursion, so a body of any depth logs safely.
    return platform::serializeJSON(tree, [](std::string_view key, const nlohmann::json& member) {
        return isSecretKey(key) && !member.is_object() && !member.is_array();
    });
}

std::shared_ptr<HttpLogger> makeDefaultHttpLogger(HttpLogger::LogComponents components) {
    return std::make_shared<MaskingHttpLogger>(
        components,
        [](const std::string& message) { LogInfo([message] { return message; }, LogCategoryFlag::network); },
        std::set<std::string>{"X-Auth-Token", "X-Timestamp-Hash"});
}

std::shared_ptr<HttpClient::Builder> builderWithDefaultLogger() {
    auto builder = HttpClient::Builder::make();
    builder->add(makeDefaultHttpLogger());
    return builder;
}

}  // namespace mirevan

#include <MirevanApi/HttpLoggerDefaults.h>

#include <Logger/Logger.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>

namespace mirevan {

namespace {

bool isSecretKey(std::string key) {
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
    return key.find("password") != std::string::npos || key.find("token") != std::string::npos;
}

void maskTree(nlohmann::json& value) {
    if (value.is_object()) {
        for (auto& [key, member] : value.items()) {
            if (isSecretKey(key) && !member.is_object() && !member.is_array())
                member = "***";
            else
                maskTree(member);
        }
    } else if (value.is_array()) {
        for (auto& member : value) maskTree(member);
    }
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
    maskTree(tree);
    return tree.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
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

#include <MirevanApi/HttpLoggerDefaults.h>

#include <Logger/Logger.h>
#include <Utilities/LogMasking.h>

namespace mirevan {

namespace {

// Bodies and URLs carry passwords, tokens and the user's personal data: the shared masking rule
// applies to both.
class MaskingHttpLogger final : public HttpLogger {
public:
    using HttpLogger::HttpLogger;

protected:
    std::string bodyText(const platform::Data& body) const override {
        return loggableBody(HttpLogger::bodyText(body));
    }
    std::string urlText(const std::string& url) const override { return loggableURL(url); }
};

}  // namespace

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

#include <Analytics/AnalyticsSdkOutput.h>

#include <Analytics/SdkProperties.h>

#include <Services/AnalyticsSdk.h>

namespace mirevan {

AnalyticsSdkOutput::AnalyticsSdkOutput(platform::services::AnalyticsSdk* sdk)
    : sdk_(sdk ? *sdk : platform::services::AnalyticsSdk::shared()) {}

void AnalyticsSdkOutput::track(const AnalyticsEvent& event) {
    sdk_.logEvent(event.name, toSdkProperties(event.properties));
}

void AnalyticsSdkOutput::setUserProperties(
    const std::map<std::string, std::optional<std::string>>& properties) {
    for (const auto& [name, value] : properties) sdk_.setUserProperty(name, value);
}

void AnalyticsSdkOutput::identify(const std::optional<std::string>& userId) {
    sdk_.setUserId(userId);
}

}  // namespace mirevan

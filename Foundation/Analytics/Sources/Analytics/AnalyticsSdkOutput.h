#pragma once

#include <Analytics/AnalyticsOutput.h>

namespace platform::services {
class AnalyticsSdk;
}

namespace mirevan {

// Sends events, user properties and the user id to the product-analytics SDK.
class AnalyticsSdkOutput final : public AnalyticsOutput {
public:
    // The shared SDK when none is given.
    explicit AnalyticsSdkOutput(platform::services::AnalyticsSdk* sdk = nullptr);

    void track(const AnalyticsEvent& event) override;
    void setUserProperties(const std::map<std::string, std::optional<std::string>>& properties) override;
    void identify(const std::optional<std::string>& userId) override;

private:
    platform::services::AnalyticsSdk& sdk_;
};

}  // namespace mirevan

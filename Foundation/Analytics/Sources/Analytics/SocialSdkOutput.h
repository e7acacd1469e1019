#pragma once

#include <Analytics/AnalyticsOutput.h>

namespace platform::services {
class SocialSdk;
}

namespace mirevan {

// Sends events to the social network's app-events SDK; it keeps no user properties or ids.
class SocialSdkOutput final : public AnalyticsOutput {
public:
    // The shared SDK when none is given.
    explicit SocialSdkOutput(platform::services::SocialSdk* sdk = nullptr);

    void track(const AnalyticsEvent& event) override;
    void setUserProperties(const std::map<std::string, std::optional<std::string>>&) override {}
    void identify(const std::optional<std::string>&) override {}

private:
    platform::services::SocialSdk& sdk_;
};

}  // namespace mirevan

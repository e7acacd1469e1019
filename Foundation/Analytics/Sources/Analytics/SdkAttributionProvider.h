#pragma once

#include <Analytics/AttributionProvider.h>

namespace platform::services {
class AttributionSdk;
}

namespace mirevan {

// Drives the attribution SDK.
class SdkAttributionProvider final : public AttributionProvider {
public:
    // The shared SDK when none is given.
    explicit SdkAttributionProvider(platform::services::AttributionSdk* sdk = nullptr);

    void didFinishLaunching(const std::map<std::string, std::string>& launchOptions) override;
    void didBecomeActive() override;
    void open(const std::string& url, const std::map<std::string, std::string>& options) override;
    void track(AttributionEvent event) override;
    void setTrackingAuthorized(bool authorized) override;
    std::map<std::string, std::string> advertisingIds() const override;

private:
    platform::services::AttributionSdk& sdk_;
};

}  // namespace mirevan

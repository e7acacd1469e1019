#pragma once

#include <Services/SdkEvent.h>

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace platform::services {

// The install-attribution SDK: records the events, launches, opened links and the tracking
// consent it is sent and logs each. Safe to call from any thread.
class AttributionSdk {
public:
    static AttributionSdk& shared();

    // `installationId` is what the SDK reports as its own identifier.
    explicit AttributionSdk(std::string installationId = "attribution-installation");

    void trackEvent(const std::string& name, const SdkProperties& properties = {});
    void applicationLaunched();
    void applicationBecameActive();
    void openedUrl(const std::string& url);
    void setTrackingAuthorized(bool authorized);

    // The identifiers the SDK adds to the advertising ids of a sign-up.
    std::map<std::string, std::string> advertisingIds() const;

    std::vector<SdkEvent> events() const;
    std::vector<std::string> openedUrls() const;
    int launchCount() const;
    int activationCount() const;
    std::optional<bool> trackingAuthorized() const;
    void reset();

private:
    std::string installationId_;
    mutable std::mutex mutex_;
    std::vector<SdkEvent> events_;
    std::vector<std::string> openedUrls_;
    int launches_ = 0;
    int activations_ = 0;
    std::optional<bool> trackingAuthorized_;
};

}  // namespace platform::services

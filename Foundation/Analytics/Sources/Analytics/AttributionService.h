#pragma once

#include <Analytics/AttributionProvider.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::services {
class TrackingAuthorization;
}

namespace mirevan {

// Hands the app's launch, activation, opened links, attribution events and the tracking consent to
// every attribution provider, in the order they were given. The object layer knows it as
// QZAttributionService.
class AttributionService : public std::enable_shared_from_this<AttributionService> {
public:
    struct DeviceIds {
        std::optional<std::string> advertisingId;  // "idfa"
        std::optional<std::string> vendorId;       // "idfv", when the device reports one
    };

    // Over the attribution SDK stand-in.
    static std::shared_ptr<AttributionService> shared();

    // Asks the platform's tracking authorization, the shared one when none is given.
    AttributionService(std::vector<std::shared_ptr<AttributionProvider>> providers, DeviceIds deviceIds,
                       platform::services::TrackingAuthorization* trackingAuthorization = nullptr);

    void didFinishLaunching(const std::map<std::string, std::string>& launchOptions);
    void didBecomeActive();
    void open(const std::string& url, const std::map<std::string, std::string>& options);
    // Returns at once.
    void track(AttributionEvent event);

    // Asks the platform for tracking authorization. The answer is applied on the main queue while
    // this service lives (see applyTrackingAuthorization); `completion` then gets true only for an
    // authorized answer.
    void requestTrackingAuthorization(std::function<void(bool)> completion = {});
    // The main screen came on screen: asks for tracking authorization while nobody has answered yet.
    void onMainScreenAppeared();

    // The answer of the tracking-authorization request: every provider is told, and the analytics
    // user property "tracking" becomes "on" or "off".
    void applyTrackingAuthorization(bool authorized);

    // "idfa", "idfv" (when known) and each provider's own identifiers.
    std::map<std::string, std::string> advertisingIds() const;

private:
    std::vector<std::shared_ptr<AttributionProvider>> providers_;
    DeviceIds deviceIds_;
    platform::services::TrackingAuthorization& trackingAuthorization_;
};

using QZAttributionService = AttributionService;

}  // namespace mirevan

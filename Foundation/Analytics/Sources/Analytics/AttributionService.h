#pragma once

#include <Analytics/AttributionProvider.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mirevan {

// Hands the app's launch, activation, opened links, attribution events and the tracking consent to
// every attribution provider, in the order they were given. The object layer knows it as
// QZAttributionService.
class AttributionService {
public:
    struct DeviceIds {
        std::optional<std::string> advertisingId;  // "idfa"
        std::optional<std::string> vendorId;       // "idfv", when the device reports one
    };

    // Over the attribution SDK stand-in.
    static std::shared_ptr<AttributionService> shared();

    AttributionService(std::vector<std::shared_ptr<AttributionProvider>> providers, DeviceIds deviceIds);

    void didFinishLaunching(const std::map<std::string, std::string>& launchOptions);
    void didBecomeActive();
    void open(const std::string& url, const std::map<std::string, std::string>& options);
    // Returns at once.
    void track(AttributionEvent event);

    // The answer of the tracking-authorization request: every provider is told, and the analytics
    // user property "tracking" becomes "on" or "off".
    void applyTrackingAuthorization(bool authorized);

    // "idfa", "idfv" (when known) and each provider's own identifiers.
    std::map<std::string, std::string> advertisingIds() const;

private:
    std::vector<std::shared_ptr<AttributionProvider>> providers_;
    DeviceIds deviceIds_;
};

using QZAttributionService = AttributionService;

}  // namespace mirevan

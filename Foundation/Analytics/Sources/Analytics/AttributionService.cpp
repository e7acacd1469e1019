#include <Analytics/AttributionService.h>

#include <Analytics/Analytics.h>
#include <Analytics/SdkAttributionProvider.h>

#include <Runtime/DispatchQueue.h>
#include <Services/TrackingAuthorization.h>

namespace mirevan {

std::shared_ptr<AttributionService> AttributionService::shared() {
    static auto service = std::make_shared<AttributionService>(
        std::vector<std::shared_ptr<AttributionProvider>>{std::make_shared<SdkAttributionProvider>()},
        DeviceIds{"00000000-0000-0000-0000-000000000000", std::nullopt});
    return service;
}

AttributionService::AttributionService(std::vector<std::shared_ptr<AttributionProvider>> providers,
                                       DeviceIds deviceIds,
                                       platform::services::TrackingAuthorization* trackingAuthorization)
    : providers_(std::move(providers)),
      deviceIds_(std::move(deviceIds)),
      trackingAuthorization_(trackingAuthorization ? *trackingAuthorization
                                                   : platform::services::TrackingAuthorization::shared()) {}

void AttributionService::didFinishLaunching(const std::map<std::string, std::string>& launchOptions) {
    for (const auto& provider : providers_) provider->didFinishLaunching(launchOptions);
}

void AttributionService::didBecomeActive() {
    for (const auto& provider : providers_) provider->didBecomeActive();
}

void AttributionService::open(const std::string& url, const std::map<std::string, std::string>& options) {
    for (const auto& provider : providers_) provider->open(url, options);
}

void AttributionService::track(AttributionEvent event) {
    for (const auto& provider : providers_) provider->track(event);
}

void AttributionService::requestTrackingAuthorization(std::function<void(bool)> completion) {
    using Status = platform::services::TrackingAuthorization::Status;
    trackingAuthorization_.requestAuthorization(
        [weak = weak_from_this(), completion = std::move(completion)](Status status) mutable {
            const bool authorized = status == Status::authorized;
            platform::DispatchQueue::main()->async(
                weak, [authorized, completion = std::move(completion)](AttributionService& service) {
                    service.applyTrackingAuthorization(authorized);
                    if (completion) completion(authorized);
                });
        });
}

void AttributionService::onMainScreenAppeared() {
    using Status = platform::services::TrackingAuthorization::Status;
    if (trackingAuthorization_.status() == Status::notDetermined) requestTrackingAuthorization();
}

void AttributionService::applyTrackingAuthorization(bool authorized) {
    for (const auto& provider : providers_) provider->setTrackingAuthorized(authorized);
    Analytics::setUserProperties({{"tracking", authorized ? "on" : "off"}});
}

std::map<std::string, std::string> AttributionService::advertisingIds() const {
    std::map<std::string, std::string> ids;
    if (deviceIds_.advertisingId) ids["idfa"] = *deviceIds_.advertisingId;
    if (deviceIds_.vendorId) ids["idfv"] = *deviceIds_.vendorId;
    for (const auto& provider : providers_) ids.merge(provider->advertisingIds());
    return ids;
}

}  // namespace mirevan

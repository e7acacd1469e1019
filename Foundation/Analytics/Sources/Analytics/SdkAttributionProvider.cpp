#include <Analytics/SdkAttributionProvider.h>

#include <Services/AttributionSdk.h>

namespace mirevan {

SdkAttributionProvider::SdkAttributionProvider(platform::services::AttributionSdk* sdk)
    : sdk_(sdk ? *sdk : platform::services::AttributionSdk::shared()) {}

void SdkAttributionProvider::didFinishLaunching(const std::map<std::string, std::string>&) {
    sdk_.applicationLaunched();
}

void SdkAttributionProvider::didBecomeActive() {
    sdk_.applicationBecameActive();
}

void SdkAttributionProvider::open(const std::string& url, const std::map<std::string, std::string>&) {
    sdk_.openedUrl(url);
}

void SdkAttributionProvider::track(AttributionEvent event) {
    sdk_.trackEvent(attributionEventName(event));
}

void SdkAttributionProvider::setTrackingAuthorized(bool authorized) {
    sdk_.setTrackingAuthorized(authorized);
}

std::map<std::string, std::string> SdkAttributionProvider::advertisingIds() const {
    return sdk_.advertisingIds();
}

}  // namespace mirevan

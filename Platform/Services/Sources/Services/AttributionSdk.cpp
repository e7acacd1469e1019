#include <Services/AttributionSdk.h>

#include <Runtime/Diagnostics.h>

namespace platform::services {

AttributionSdk& AttributionSdk::shared() {
    static AttributionSdk sdk;
    return sdk;
}

AttributionSdk::AttributionSdk(std::string installationId) : installationId_(std::move(installationId)) {}

void AttributionSdk::trackEvent(const std::string& name, const SdkProperties& properties) {
    SdkEvent event{name, properties};
    reportDiagnostic(DiagnosticLevel::info, "[attribution] event " + describe(event));
    std::lock_guard lock(mutex_);
    events_.push_back(std::move(event));
}

void AttributionSdk::applicationLaunched() {
    reportDiagnostic(DiagnosticLevel::info, "[attribution] launched");
    std::lock_guard lock(mutex_);
    ++launches_;
}

void AttributionSdk::applicationBecameActive() {
    reportDiagnostic(DiagnosticLevel::info, "[attribution] became active");
    std::lock_guard lock(mutex_);
    ++activations_;
}

void AttributionSdk::openedUrl(const std::string& url) {
    reportDiagnostic(DiagnosticLevel::info, "[attribution] opened " + url);
    std::lock_guard lock(mutex_);
    openedUrls_.push_back(url);
}

void AttributionSdk::setTrackingAuthorized(bool authorized) {
    reportDiagnostic(DiagnosticLevel::info,
                     std::string("[attribution] tracking ") + (authorized ? "on" : "off"));
    std::lock_guard lock(mutex_);
    trackingAuthorized_ = authorized;
}

std::map<std::string, std::string> AttributionSdk::advertisingIds() const {
    return {{"attribution_id", installationId_}};
}

std::vector<SdkEvent> AttributionSdk::events() const {
    std::lock_guard lock(mutex_);
    return events_;
}

std::vector<std::string> AttributionSdk::openedUrls() const {
    std::lock_guard lock(mutex_);
    return openedUrls_;
}

int AttributionSdk::launchCount() const {
    std::lock_guard lock(mutex_);
    return launches_;
}

int AttributionSdk::activationCount() const {
    std::lock_guard lock(mutex_);
    return activations_;
}

std::optional<bool> AttributionSdk::trackingAuthorized() const {
    std::lock_guard lock(mutex_);
    return trackingAuthorized_;
}

void AttributionSdk::reset() {
    std::lock_guard lock(mutex_);
    events_.clear();
    openedUrls_.clear();
    launches_ = activations_ = 0;
    trackingAuthorized_.reset();
}

}  // namespace platform::services

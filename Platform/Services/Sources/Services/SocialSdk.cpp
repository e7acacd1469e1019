#include <Services/SocialSdk.h>

#include <Runtime/Diagnostics.h>

namespace platform::services {

SocialSdk& SocialSdk::shared() {
    static SocialSdk sdk;
    return sdk;
}

void SocialSdk::logEvent(const std::string& name, const SdkProperties& properties) {
    SdkEvent event{name, properties};
    reportDiagnostic(DiagnosticLevel::info, "[social] event " + describe(event));
    std::lock_guard lock(mutex_);
    events_.push_back(std::move(event));
}

std::vector<SdkEvent> SocialSdk::events() const {
    std::lock_guard lock(mutex_);
    return events_;
}

void SocialSdk::reset() {
    std::lock_guard lock(mutex_);
    events_.clear();
}

}  // namespace platform::services

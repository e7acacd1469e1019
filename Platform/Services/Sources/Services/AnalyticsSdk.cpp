#include <Services/AnalyticsSdk.h>

#include <Runtime/Diagnostics.h>

namespace platform::services {

AnalyticsSdk& AnalyticsSdk::shared() {
    static AnalyticsSdk sdk;
    return sdk;
}

void AnalyticsSdk::logEvent(const std::string& name, const SdkProperties& properties) {
    SdkEvent event{name, properties};
    reportDiagnostic(DiagnosticLevel::info, "[analytics] event " + describe(event));
    std::lock_guard lock(mutex_);
    events_.push_back(std::move(event));
}

void AnalyticsSdk::setUserProperty(const std::string& name, const std::optional<std::string>& value) {
    reportDiagnostic(DiagnosticLevel::info,
                     "[analytics] user property " + name + " = " + value.value_or("(none)"));
    std::lock_guard lock(mutex_);
    if (value) {
        userProperties_[name] = *value;
    } else {
        userProperties_.erase(name);
    }
}

void AnalyticsSdk::setUserId(const std::optional<std::string>& userId) {
    reportDiagnostic(DiagnosticLevel::info, "[analytics] user id " + userId.value_or("(none)"));
    std::lock_guard lock(mutex_);
    userId_ = userId;
}

std::vector<SdkEvent> AnalyticsSdk::events() const {
    std::lock_guard lock(mutex_);
    return events_;
}

std::map<std::string, std::string> AnalyticsSdk::userProperties() const {
    std::lock_guard lock(mutex_);
    return userProperties_;
}

std::optional<std::string> AnalyticsSdk::userId() const {
    std::lock_guard lock(mutex_);
    return userId_;
}

void AnalyticsSdk::reset() {
    std::lock_guard lock(mutex_);
    events_.clear();
    userProperties_.clear();
    userId_.reset();
}

}  // namespace platform::services

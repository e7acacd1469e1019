#include <Analytics/QZAnalytics.h>

#include <Analytics/Analytics.h>

#include <atomic>

namespace mirevan {

namespace {

std::atomic<bool>& builtForTestsFlag() {
    static std::atomic<bool> flag{false};
    return flag;
}

}  // namespace

void QZAnalytics::track(const std::string& eventName) {
    Analytics::track(eventName);
}

void QZAnalytics::track(const std::string& eventName, const std::map<std::string, std::string>& properties) {
    AnalyticsEventProperties converted;
    for (const auto& [key, value] : properties) converted.emplace(key, AnalyticsValue(value));
    Analytics::track(eventName, converted);
}

void QZAnalytics::setBuiltForTests(bool builtForTests) {
    builtForTestsFlag() = builtForTests;
}

bool QZAnalytics::isBuiltForTests() {
    return builtForTestsFlag();
}

}  // namespace mirevan

#include <Analytics/Analytics.h>

#include <Analytics/AnalyticsSdkOutput.h>
#include <Analytics/SocialSdkOutput.h>

#include <mutex>
#include <utility>

namespace mirevan {
namespace {

struct State {
    std::mutex mutex;
    std::vector<std::shared_ptr<AnalyticsOutput>> outputs;
    AnalyticsEventProperties commonProperties;
    bool appOutputsSetUp = false;
};

State& state() {
    static State instance;
    return instance;
}

std::vector<std::shared_ptr<AnalyticsOutput>> snapshot() {
    std::lock_guard lock(state().mutex);
    return state().outputs;
}

}  // namespace

void Analytics::setUpAppOutputs() {
    {
        std::lock_guard lock(state().mutex);
        if (std::exchange(state().appOutputsSetUp, true)) return;
    }
    addOutput(std::make_shared<AnalyticsSdkOutput>());
    addOutput(std::make_shared<SocialSdkOutput>());
}

void Analytics::addOutput(std::shared_ptr<AnalyticsOutput> output) {
    if (!output) return;
    std::lock_guard lock(state().mutex);
    state().outputs.push_back(std::move(output));
}

std::vector<std::shared_ptr<AnalyticsOutput>> Analytics::outputs() {
    return snapshot();
}

void Analytics::setCommonProperties(AnalyticsEventProperties properties) {
    std::lock_guard lock(state().mutex);
    state().commonProperties = std::move(properties);
}

void Analytics::track(const std::string& name) {
    track(AnalyticsEvent{name, {}});
}

void Analytics::track(const std::string& name, const AnalyticsEventProperties& properties) {
    track(AnalyticsEvent{name, properties});
}

void Analytics::track(const AnalyticsEvent& event) {
    AnalyticsEvent merged = event;
    std::vector<std::shared_ptr<AnalyticsOutput>> outputs;
    {
        std::lock_guard lock(state().mutex);
        // insert keeps the event's own value for a name both define.
        merged.properties.insert(state().commonProperties.begin(), state().commonProperties.end());
        outputs = state().outputs;
    }
    // Outputs are called outside the lock so that one may track again.
    for (const auto& output : outputs) output->track(merged);
}

void Analytics::setUserProperties(const std::map<std::string, std::optional<std::string>>& properties) {
    for (const auto& output : snapshot()) output->setUserProperties(properties);
}

void Analytics::identify(const std::optional<std::string>& userId) {
    for (const auto& output : snapshot()) output->identify(userId);
}

void Analytics::reset() {
    std::lock_guard lock(state().mutex);
    state().outputs.clear();
    state().commonProperties.clear();
    state().appOutputsSetUp = false;
}

}  // namespace mirevan

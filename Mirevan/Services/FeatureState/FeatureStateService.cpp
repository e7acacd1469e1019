#include <Mirevan/Services/FeatureState/FeatureStateService.h>

#include <Logger/Logger.h>
#include <MirevanApi/ApiDateFormat.h>
#include <Reactive/MapOperators.h>

#include <Core/Date.h>

namespace mirevan {
namespace {

struct SessionFeatureState {
    std::optional<FeatureState> featureState;
    template <class Coder>
    void coding(Coder& c) {
        c("feature_state", featureState);
    }
};

std::shared_ptr<FeatureStateSyncing>& sharedSync() {
    static std::shared_ptr<FeatureStateSyncing> sync;
    return sync;
}

class SharedSync final : public FeatureStateSyncing {
public:
    void send(const FeatureState& state) override {
        if (auto sync = sharedSync()) sync->send(state);
    }
};

}  // namespace

std::shared_ptr<FeatureStateService> FeatureStateService::shared() {
    static auto service = std::make_shared<FeatureStateService>(std::make_shared<SharedSync>());
    return service;
}

void FeatureStateService::setSharedSync(std::shared_ptr<FeatureStateSyncing> sync) {
    sharedSync() = std::move(sync);
}

FeatureStateService::FeatureStateService(std::shared_ptr<FeatureStateSyncing> sync)
    : sync_(std::move(sync)) {}

void FeatureStateService::onSessionStartedWith(const platform::Data& sessionAnswer) {
    FeatureState loaded;
    try {
        auto answer = makeApiJsonDecoder().decode<SessionFeatureState>(sessionAnswer);
        if (answer.featureState) {
            loaded = std::move(*answer.featureState);
        } else {
            LogWarn("The session has no feature state; starting from an empty one");
        }
    } catch (const std::exception& error) {
        LogError(std::string("Failed to parse feature state: ") + error.what());
    }
    load(std::move(loaded));
}

void FeatureStateService::load(FeatureState loaded) {
    auto pending = std::exchange(pending_, {});
    const auto now = platform::Date::now();
    for (auto& [feature, change] : pending) {
        auto& launch = loaded.launchStates[feature];
        change(launch);
        launch.lastUsed = now;
    }
    state.send(loaded);
    if (!pending.empty() && sync_) sync_->send(loaded);
}

void FeatureStateService::resetState() {
    pending_.clear();
    state.send(std::nullopt);
}

void FeatureStateService::markFeatureUsed(Feature feature) {
    apply(feature, [](FeatureState::LaunchState& launch) { ++launch.usedCount; });
}

void FeatureStateService::decrementFeatureUsage(Feature feature) {
    apply(feature, [](FeatureState::LaunchState& launch) { --launch.usedCount; });
}

void FeatureStateService::setFeatureUsedCount(std::int64_t count, Feature feature) {
    apply(feature, [count](FeatureState::LaunchState& launch) { launch.usedCount = count; });
}

void FeatureStateService::apply(Feature feature, Change change) {
    auto current = state.value();
    if (!current) {
        pending_.emplace_back(feature, std::move(change));
        return;
    }
    auto& launch = current->launchStates[feature];
    change(launch);
    launch.lastUsed = platform::Date::now();
    state.send(*current);
    if (sync_) sync_->send(*current);
}

platform::AnyPublisher<FeatureState::LaunchState, platform::Never> FeatureStateService::launchStatePublisher(
    Feature feature) const {
    return state | platform::map([feature](const std::optional<FeatureState>& current) {
               return current ? current->launchState(feature) : FeatureState::LaunchState{};
           }) |
           platform::eraseToAnyPublisher();
}

}  // namespace mirevan

#pragma once

#include <Mirevan/Services/FeatureState/FeatureState.h>
#include <Mirevan/Services/FeatureState/FeatureStateSyncing.h>

#include <Core/Data.h>
#include <Reactive/AnyPublisher.h>
#include <Reactive/CurrentValueSubject.h>
#include <Reactive/Never.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace mirevan {

// The signed-in user's feature state. Empty until the server's state arrives at session start;
// changes made before then are queued and applied once it has. Every change is kept here and sent to
// the server. Used on the main thread.
class FeatureStateService {
public:
    using Feature = FeatureState::LaunchStateFeature;

    static std::shared_ptr<FeatureStateService> shared();
    // The server destination of the shared instance (set when the session's API client exists).
    static void setSharedSync(std::shared_ptr<FeatureStateSyncing> sync);

    explicit FeatureStateService(std::shared_ptr<FeatureStateSyncing> sync = nullptr);

    // The current state, absent until loaded.
    platform::CurrentValueSubject<std::optional<FeatureState>> state{std::nullopt};

    // Reads the "feature_state" object of the session-start answer; a missing or unreadable one is
    // logged and an empty state is used.
    void onSessionStartedWith(const platform::Data& sessionAnswer);
    // Makes `loaded` the current state and applies the queued changes (sending once if there were any).
    void load(FeatureState loaded);
    // Forgets the state and any queued change (logout).
    void resetState();

    void markFeatureUsed(Feature feature);
    // No lower bound: the count may become negative.
    void decrementFeatureUsage(Feature feature);
    void setFeatureUsedCount(std::int64_t count, Feature feature);

    // The feature's launch state now (the empty one while nothing is loaded), then after every change.
    platform::AnyPublisher<FeatureState::LaunchState, platform::Never> launchStatePublisher(
        Feature feature) const;

private:
    using Change = std::function<void(FeatureState::LaunchState&)>;
    void apply(Feature feature, Change change);

    std::shared_ptr<FeatureStateSyncing> sync_;
    std::vector<std::pair<Feature, Change>> pending_;
};

}  // namespace mirevan

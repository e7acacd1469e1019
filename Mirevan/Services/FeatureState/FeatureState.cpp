#include <Mirevan/Services/FeatureState/FeatureState.h>

namespace mirevan {

FeatureState::LaunchState FeatureState::LaunchState::decode(const platform::Decoder& decoder) {
    auto container = decoder.container();
    return {container.decode<std::int64_t>("num_used"),
            container.decodeIfPresent<platform::Date>("last_used")};
}

void FeatureState::LaunchState::encode(platform::Encoder& encoder) const {
    auto container = encoder.container();
    container.encode("num_used", usedCount);
    container.encodeIfPresent("last_used", lastUsed);
}

FeatureState::LaunchState FeatureState::launchState(LaunchStateFeature feature) const {
    auto it = launchStates.find(feature);
    return it == launchStates.end() ? LaunchState{} : it->second;
}

FeatureState FeatureState::decode(const platform::Decoder& decoder) {
    auto container = decoder.container();
    FeatureState state;
    state.onboarding = container.decodeIfPresent<OnboardingState>("onboarding");
    if (auto features = container.nestedDecoderIfPresent("features")) {
        auto entries = features->container();
        for (const auto& [feature, key] : codingRawValues(LaunchStateFeature{}).cases) {
            if (auto launch = entries.decodeIfPresent<LaunchState>(key))
                state.launchStates[feature] = *launch;
        }
    }
    return state;
}

void FeatureState::encode(platform::Encoder& encoder) const {
    auto container = encoder.container();
    container.encodeIfPresent("onboarding", onboarding);
    auto features = container.nestedContainer("features");
    for (const auto& [feature, launch] : launchStates) features.encode(platform::rawValue(feature), launch);
}

}  // namespace mirevan

#pragma once

#include <string>
#include <vector>

namespace mirevan {

// A remote feature flag: the server's name for it and its value when the server says nothing.
struct MirevanFeatureFlag {
    std::string featureName;
    bool defaultValue = false;

    friend bool operator==(const MirevanFeatureFlag&, const MirevanFeatureFlag&) = default;
};

// The app's remote feature flags.
struct MirevanFeatureFlags {
    static const MirevanFeatureFlag onboardingPersonalization;
    static const MirevanFeatureFlag onboardingPersonalizationV2;
    static const MirevanFeatureFlag onboardingInterestsAblation;
    static const MirevanFeatureFlag onboardingDisclaimer;
    static const MirevanFeatureFlag voiceCallRemoteASR;
    static const MirevanFeatureFlag eoqVoiceActivityDetector;

    // Every flag, in declaration order.
    static const std::vector<MirevanFeatureFlag>& allFlags();
};

}  // namespace mirevan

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

// The app's remote feature flags. Every flag is off until the server turns it on.
struct MirevanFeatureFlags {
    static const MirevanFeatureFlag onboardingPersonalization;
    static const MirevanFeatureFlag onboardingPersonalizationV2;
    static const MirevanFeatureFlag onboardingInterestsAblation;
    static const MirevanFeatureFlag onboardingDisclaimer;
    static const MirevanFeatureFlag voiceCallRemoteASR;
    static const MirevanFeatureFlag eoqVoiceActivityDetector;

    static const MirevanFeatureFlag advancedAI;
    static const MirevanFeatureFlag advancedAIBlur;
    static const MirevanFeatureFlag advancedAIInfoV2;
    static const MirevanFeatureFlag advancedAiHintAfterFte;
    static const MirevanFeatureFlag ar;
    static const MirevanFeatureFlag bodyTypeCustomization;
    static const MirevanFeatureFlag diaryRedesign;
    static const MirevanFeatureFlag hints;
    static const MirevanFeatureFlag memory;
    static const MirevanFeatureFlag navigationAndInputPanelRedesign;
    static const MirevanFeatureFlag onetimeTokenAuth;
    static const MirevanFeatureFlag personalityCards;
    static const MirevanFeatureFlag pfpNovember22Fallback;
    static const MirevanFeatureFlag prompts;
    static const MirevanFeatureFlag promptsEnvironment;
    static const MirevanFeatureFlag quests;
    static const MirevanFeatureFlag stableDiffusionImage;
    static const MirevanFeatureFlag tavelPromo;
    static const MirevanFeatureFlag tutorialsAdvancedAIPrompts;
    static const MirevanFeatureFlag voiceCall;
    static const MirevanFeatureFlag voiceMessages;

    // Every flag, in declaration order.
    static const std::vector<MirevanFeatureFlag>& allFlags();
};

}  // namespace mirevan

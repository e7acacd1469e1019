#pragma once

#include <array>

namespace mirevan {

// The features whose availability the app asks FeatureAvailabilityService for.
enum class AppFeature {
    advancedAI,
    advancedAIBlur,
    advancedAIInfoV2,
    advancedAiHintAfterFte,
    ar,
    bodyTypeCustomization,
    diaryRedesign,
    eoqVoiceActivityDetector,
    hints,
    localization,
    memory,
    navigationAndInputPanelRedesign,
    onboardingDisclaimer,
    onboardingInterestsAblation,
    onboardingPersonalization,
    onboardingPersonalizationV2,
    onetimeTokenAuth,
    personalityCards,
    pfpNovember22Fallback,
    prompts,
    promptsEnvironment,
    quests,
    stableDiffusionImage,
    tavelPromo,
    tutorialsAdvancedAIPrompts,
    voiceCall,
    voiceCallRemoteASR,
    voiceMessages,
};

// Every feature, in declaration order.
inline constexpr std::array allAppFeatures{
    AppFeature::advancedAI,
    AppFeature::advancedAIBlur,
    AppFeature::advancedAIInfoV2,
    AppFeature::advancedAiHintAfterFte,
    AppFeature::ar,
    AppFeature::bodyTypeCustomization,
    AppFeature::diaryRedesign,
    AppFeature::eoqVoiceActivityDetector,
    AppFeature::hints,
    AppFeature::localization,
    AppFeature::memory,
    AppFeature::navigationAndInputPanelRedesign,
    AppFeature::onboardingDisclaimer,
    AppFeature::onboardingInterestsAblation,
    AppFeature::onboardingPersonalization,
    AppFeature::onboardingPersonalizationV2,
    AppFeature::onetimeTokenAuth,
    AppFeature::personalityCards,
    AppFeature::pfpNovember22Fallback,
    AppFeature::prompts,
    AppFeature::promptsEnvironment,
    AppFeature::quests,
    AppFeature::stableDiffusionImage,
    AppFeature::tavelPromo,
    AppFeature::tutorialsAdvancedAIPrompts,
    AppFeature::voiceCall,
    AppFeature::voiceCallRemoteASR,
    AppFeature::voiceMessages,
};

}  // namespace mirevan

#pragma once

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

}  // namespace mirevan

#include <Mirevan/Services/RemoteConfig/MirevanFeatureFlags.h>

namespace mirevan {

using Flag = MirevanFeatureFlag;
using Flags = MirevanFeatureFlags;

const Flag Flags::onboardingPersonalization{"ios_onboarding_personalization", false};
const Flag Flags::onboardingPersonalizationV2{"ios_onboarding_personalization-v2", false};
const Flag Flags::onboardingInterestsAblation{"onboarding_interest_screen_ablation", false};
const Flag Flags::onboardingDisclaimer{"ios_onboarding_disclaimer", false};
const Flag Flags::voiceCallRemoteASR{"ios_remote_speech_recognition_new", false};
const Flag Flags::eoqVoiceActivityDetector{"ios_eoq_voice_activity_detector", false};

const Flag Flags::advancedAI{"ios_advanced_ai", false};
const Flag Flags::advancedAIBlur{"ios_advanced_ai_blur", false};
const Flag Flags::advancedAIInfoV2{"ios_advanced_ai_info_v2", false};
const Flag Flags::advancedAiHintAfterFte{"ios_advanced_ai_hint_after_fte", false};
const Flag Flags::ar{"ios_ar", false};
const Flag Flags::bodyTypeCustomization{"ios_body_type_customization", false};
const Flag Flags::diaryRedesign{"ios_diary_redesign", false};
const Flag Flags::hints{"ios_hints", false};
const Flag Flags::memory{"ios_memory", false};
const Flag Flags::navigationAndInputPanelRedesign{"ios_navigation_and_input_panel_redesign", false};
const Flag Flags::onetimeTokenAuth{"ios_onetime_token_auth", false};
const Flag Flags::personalityCards{"ios_personality_cards", false};
const Flag Flags::pfpNovember22Fallback{"ios_pfp_november_22_fallback", false};
const Flag Flags::prompts{"ios_prompts", false};
const Flag Flags::promptsEnvironment{"ios_prompts_environment", false};
const Flag Flags::quests{"ios_quests", false};
const Flag Flags::stableDiffusionImage{"ios_stable_diffusion_image", false};
const Flag Flags::tavelPromo{"ios_tavel_promo", false};
const Flag Flags::tutorialsAdvancedAIPrompts{"ios_tutorials_advanced_ai_prompts", false};
const Flag Flags::voiceCall{"ios_voice_call", false};
const Flag Flags::voiceMessages{"ios_voice_messages", false};

const std::vector<Flag>& Flags::allFlags() {
    static const std::vector<Flag> flags{
        onboardingPersonalization,
        onboardingPersonalizationV2,
        onboardingInterestsAblation,
        onboardingDisclaimer,
        voiceCallRemoteASR,
        eoqVoiceActivityDetector,
        advancedAI,
        advancedAIBlur,
        advancedAIInfoV2,
        advancedAiHintAfterFte,
        ar,
        bodyTypeCustomization,
        diaryRedesign,
        hints,
        memory,
        navigationAndInputPanelRedesign,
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
        voiceMessages,
    };
    return flags;
}

}  // namespace mirevan

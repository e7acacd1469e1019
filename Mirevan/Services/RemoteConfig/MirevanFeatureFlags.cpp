#include <Mirevan/Services/RemoteConfig/MirevanFeatureFlags.h>

namespace mirevan {

const MirevanFeatureFlag MirevanFeatureFlags::onboardingPersonalization{"ios_onboarding_personalization",
                                                                        false};
const MirevanFeatureFlag MirevanFeatureFlags::onboardingPersonalizationV2{"ios_onboarding_personalization-v2",
                                                                          false};
const MirevanFeatureFlag MirevanFeatureFlags::onboardingInterestsAblation{
    "onboarding_interest_screen_ablation", false};
const MirevanFeatureFlag MirevanFeatureFlags::onboardingDisclaimer{"ios_onboarding_disclaimer", false};
const MirevanFeatureFlag MirevanFeatureFlags::voiceCallRemoteASR{"ios_remote_speech_recognition_new", false};
const MirevanFeatureFlag MirevanFeatureFlags::eoqVoiceActivityDetector{"ios_eoq_voice_activity_detector",
                                                                       false};

const std::vector<MirevanFeatureFlag>& MirevanFeatureFlags::allFlags() {
    static const std::vector<MirevanFeatureFlag> flags{
        onboardingPersonalization, onboardingPersonalizationV2, onboardingInterestsAblation,
        onboardingDisclaimer,      voiceCallRemoteASR,          eoqVoiceActivityDetector,
    };
    return flags;
}

}  // namespace mirevan

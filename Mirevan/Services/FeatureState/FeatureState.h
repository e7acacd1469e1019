#pragma once

#include <Core/Coding.h>
#include <Core/Date.h>

#include <cstdint>
#include <map>
#include <optional>

namespace mirevan {

// The signed-in user's onboarding progress and how often each counted feature was launched; kept on
// the server and read at session start.
struct FeatureState {
    // Declaration order is the order the feature-state editor lists them in.
    enum class LaunchStateFeature {
        fteDisclaimer,
        memoryChatPopup,
        coachingMissions,
        memory,
        diary,
        chat,
        storefront,
        profile,
        chatSuggestions,
        relationshipStatus,
        advancedAI,
        advancedAIHint,
        advancedAITutorial,
        prompts,
        promptsHint,
        promptsTutorial,
    };

    struct LaunchState {
        std::int64_t usedCount = 0;
        std::optional<platform::Date> lastUsed;

        static LaunchState decode(const platform::Decoder& decoder);
        void encode(platform::Encoder& encoder) const;
        friend bool operator==(const LaunchState&, const LaunchState&) = default;
    };

    struct OnboardingState {
        enum class Step { newUser, meetMirevanPassed };
        Step step = Step::newUser;

        template <class Coder>
        void coding(Coder& c) {
            c("onboarding_state", step);
        }
        friend bool operator==(const OnboardingState&, const OnboardingState&) = default;
    };

    std::optional<OnboardingState> onboarding;
    std::map<LaunchStateFeature, LaunchState> launchStates;

    // The stored launch state, or the empty one {0, none}.
    LaunchState launchState(LaunchStateFeature feature) const;

    // "features" is read only when present, and inside it each known feature only when present;
    // unknown names are skipped. "features" is always written.
    static FeatureState decode(const platform::Decoder& decoder);
    void encode(platform::Encoder& encoder) const;

    friend bool operator==(const FeatureState&, const FeatureState&) = default;
};

constexpr auto codingRawValues(FeatureState::LaunchStateFeature) {
    using F = FeatureState::LaunchStateFeature;
    return platform::rawValues<F>({
        {F::fteDisclaimer, "disclaimer_before_first_chat"},
        {F::memoryChatPopup, "memory_v2"},
        {F::coachingMissions, "chat_missions"},
        {F::memory, "memory_screen_opened"},
        {F::diary, "mirevan_diary"},
        {F::chat, "chat_screen_opened"},
        {F::storefront, "storefront_opened"},
        {F::profile, "profile_screen_opened"},
        {F::chatSuggestions, "chat_suggestion_opened"},
        {F::relationshipStatus, "relationship_screen_opened"},
        {F::advancedAI, "advanced_ai"},
        {F::advancedAIHint, "advanced_ai_hint"},
        {F::advancedAITutorial, "advanced_ai_chat_tutorial"},
        {F::prompts, "prompts_state"},
        {F::promptsHint, "prompts_hint"},
        {F::promptsTutorial, "prompts_chat_tutorial"},
    });
}

constexpr auto codingRawValues(FeatureState::OnboardingState::Step) {
    using S = FeatureState::OnboardingState::Step;
    return platform::rawValues<S>(
        {{S::newUser, "new_user"}, {S::meetMirevanPassed, "meet_mirevan_button_passed"}});
}

}  // namespace mirevan

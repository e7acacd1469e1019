#pragma once

#include <Core/Coding.h>

#include <optional>
#include <string_view>
#include <vector>

namespace mirevan {

// The onboarding steps, in declared order; each is stored as its raw string, which is its name.
enum class OnboardingStepID {
    ageGate,
    personalization,
    personalizationV2,
    interests,
    selectAvatar,
    changeName,
    customize,
    appTracking,
    fteDisclaimer,
    meetMirevan,
};

constexpr auto codingRawValues(OnboardingStepID) {
    using S = OnboardingStepID;
    return platform::rawValues<S>({
        {S::ageGate, "ageGate"},
        {S::personalization, "personalization"},
        {S::personalizationV2, "personalizationV2"},
        {S::interests, "interests"},
        {S::selectAvatar, "selectAvatar"},
        {S::changeName, "changeName"},
        {S::customize, "customize"},
        {S::appTracking, "appTracking"},
        {S::fteDisclaimer, "fteDisclaimer"},
        {S::meetMirevan, "meetMirevan"},
    });
}

using OnboardingStepsOrder = std::vector<OnboardingStepID>;

}  // namespace mirevan

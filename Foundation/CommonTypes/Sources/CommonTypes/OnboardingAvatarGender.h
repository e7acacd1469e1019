#pragma once

#include <Core/Coding.h>

#include <array>

namespace mirevan {

// The avatar gender the questionnaire suggests. JSON form: an object with one member named after
// the case, holding an empty object, e.g. {"notPreferenced": {}}.
enum class OnboardingAvatarGender { male, female, nonBinary, notPreferenced };

inline constexpr std::array<OnboardingAvatarGender, 4> kAllOnboardingAvatarGenders{
    OnboardingAvatarGender::male, OnboardingAvatarGender::female, OnboardingAvatarGender::nonBinary,
    OnboardingAvatarGender::notPreferenced};

}  // namespace mirevan

template <>
struct platform::Coding<mirevan::OnboardingAvatarGender> {
    static std::string typeName() { return "OnboardingAvatarGender"; }
    static mirevan::OnboardingAvatarGender decode(const Decoder& decoder);
    static void encode(Encoder& encoder, mirevan::OnboardingAvatarGender value);
};

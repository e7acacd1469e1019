#include <CommonTypes/OnboardingAvatarGender.h>

#include <CommonTypes/SingleCaseCoding.h>

namespace mirevan {
namespace {

constexpr std::array<std::pair<OnboardingAvatarGender, std::string_view>, 4> kAvatarGenderKeys{{
    {OnboardingAvatarGender::male, "male"},
    {OnboardingAvatarGender::female, "female"},
    {OnboardingAvatarGender::nonBinary, "nonBinary"},
    {OnboardingAvatarGender::notPreferenced, "notPreferenced"},
}};

}  // namespace
}  // namespace mirevan

mirevan::OnboardingAvatarGender platform::Coding<mirevan::OnboardingAvatarGender>::decode(
    const Decoder& decoder) {
    return mirevan::decodeSingleCase(decoder, mirevan::kAvatarGenderKeys, typeName());
}

void platform::Coding<mirevan::OnboardingAvatarGender>::encode(Encoder& encoder,
                                                               mirevan::OnboardingAvatarGender value) {
    mirevan::encodeSingleCase(encoder, value, mirevan::kAvatarGenderKeys);
}

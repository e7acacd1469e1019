#include <CommonTypes/OnboardingAvatarGender.h>

#include <Core/CodingError.h>

#include <optional>
#include <utility>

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
    const auto container = decoder.container();
    std::optional<std::pair<mirevan::OnboardingAvatarGender, std::string_view>> found;
    int recognised = 0;
    for (const auto& entry : mirevan::kAvatarGenderKeys) {
        if (!container.contains(entry.second)) continue;
        ++recognised;
        found = entry;
    }
    if (recognised != 1) {
        throw DecodingError::typeMismatch(
            typeName(), {container.codingPath(), "Invalid number of keys found, expected one.", nullptr});
    }
    container.nestedContainer(found->second);
    return found->first;
}

void platform::Coding<mirevan::OnboardingAvatarGender>::encode(Encoder& encoder,
                                                               mirevan::OnboardingAvatarGender value) {
    for (const auto& [gender, key] : mirevan::kAvatarGenderKeys) {
        if (gender == value) encoder.container().nestedContainer(key);
    }
}

#include <CommonTypes/Gender.h>

namespace mirevan {
namespace {

constexpr std::array<std::pair<Gender, std::string_view>, 3> kKeys{{
    {Gender::female, "female"},
    {Gender::male, "male"},
    {Gender::nonBinary, "nonBinary"},
}};

}  // namespace
}  // namespace mirevan

mirevan::Gender platform::Coding<mirevan::Gender>::decode(const Decoder& decoder) {
    const auto container = decoder.container();
    std::optional<std::pair<mirevan::Gender, std::string_view>> found;
    int recognised = 0;
    for (const auto& entry : mirevan::kKeys) {
        if (!container.contains(entry.second)) continue;
        ++recognised;
        found = entry;
    }
    if (recognised != 1) {
        throw DecodingError::typeMismatch(
            typeName(), {container.codingPath(), "Invalid number of keys found, expected one.", nullptr});
    }
    // The case's own object holds no members; only its kind is checked.
    container.nestedContainer(found->second);
    return found->first;
}

void platform::Coding<mirevan::Gender>::encode(Encoder& encoder, mirevan::Gender value) {
    for (const auto& [gender, key] : mirevan::kKeys) {
        if (gender == value) encoder.container().nestedContainer(key);
    }
}

#include <CommonTypes/Gender.h>

#include <CommonTypes/SingleCaseCoding.h>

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
    return mirevan::decodeSingleCase(decoder, mirevan::kKeys, typeName());
}

void platform::Coding<mirevan::Gender>::encode(Encoder& encoder, mirevan::Gender value) {
    mirevan::encodeSingleCase(encoder, value, mirevan::kKeys);
}

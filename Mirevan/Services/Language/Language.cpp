#include <Mirevan/Services/Language/Language.h>

#include <CommonTypes/SingleCaseCoding.h>

#include <Core/Decoder.h>
#include <Core/Encoder.h>

namespace platform {

namespace {

constexpr std::array<std::string_view, 2> kNames{"english", "japanese"};

}  // namespace

// Only the case names count; other members are ignored. Exactly one must be present, and its value
// must be an object (whose contents are ignored).
mirevan::Language Coding<mirevan::Language>::decode(const Decoder& decoder) {
    const KeyedDecodingContainer container = decoder.container();
    const auto index = mirevan::detail::singleCaseIndex(container, kNames, typeName());
    container.nestedContainer(kNames[index]);
    return mirevan::allLanguages[index];
}

void Coding<mirevan::Language>::encode(Encoder& encoder, mirevan::Language value) {
    encoder.container().nestedContainer(kNames[static_cast<std::size_t>(value)]);
}

}  // namespace platform

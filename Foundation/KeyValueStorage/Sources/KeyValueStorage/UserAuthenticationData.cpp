#include "KeyValueStorage/UserAuthenticationData.h"

#include <Core/CodingError.h>

#include <array>
#include <optional>
#include <string_view>

namespace platform {

namespace {

using mirevan::ExternalAuthType;
using AuthType = mirevan::UserAuthenticationData::AuthType;

constexpr std::array<std::string_view, 2> kProviderNames{"apple", "google"};
// In the order of AuthType's alternatives.
constexpr std::array<std::string_view, 3> kAuthTypeNames{"firebase", "basic", "token"};

// The index of the one case name present; keys that name no case are not counted.
template <std::size_t N>
std::size_t singleCase(const KeyedDecodingContainer& container, const std::array<std::string_view, N>& names,
                       std::string_view typeName) {
    std::optional<std::size_t> found;
    int recognised = 0;
    for (std::size_t index = 0; index < N; ++index) {
        if (!container.contains(names[index]))
            continue;
        ++recognised;
        found = index;
    }
    if (recognised != 1) {
        throw DecodingError::typeMismatch(
            std::string(typeName),
            {container.codingPath(), "Invalid number of keys found, expected one.", nullptr});
    }
    return *found;
}

} // namespace

ExternalAuthType Coding<ExternalAuthType>::decode(const Decoder& decoder) {
    const auto container = decoder.container();
    const auto index = singleCase(container, kProviderNames, typeName());
    container.nestedContainer(kProviderNames[index]);
    return index == 0 ? ExternalAuthType::apple : ExternalAuthType::google;
}

void Coding<ExternalAuthType>::encode(Encoder& encoder, ExternalAuthType value) {
    encoder.container().nestedContainer(kProviderNames[value == ExternalAuthType::apple ? 0 : 1]);
}

AuthType Coding<AuthType>::decode(const Decoder& decoder) {
    const auto container = decoder.container();
    const auto index = singleCase(container, kAuthTypeNames, typeName());
    const auto payload = container.nestedContainer(kAuthTypeNames[index]);
    switch (index) {
    case 0: return mirevan::UserAuthenticationData::Firebase{payload.decode<ExternalAuthType>("_0")};
    case 1: return mirevan::UserAuthenticationData::Basic{};
    default: return mirevan::UserAuthenticationData::Token{};
    }
}

void Coding<AuthType>::encode(Encoder& encoder, const AuthType& value) {
    auto payload = encoder.container().nestedContainer(kAuthTypeNames[value.index()]);
    if (const auto* firebase = std::get_if<mirevan::UserAuthenticationData::Firebase>(&value))
        payload.encode("_0", firebase->provider);
}

} // namespace platform

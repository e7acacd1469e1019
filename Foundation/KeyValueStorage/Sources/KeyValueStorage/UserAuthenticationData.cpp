#include "KeyValueStorage/UserAuthenticationData.h"

#include <CommonTypes/SingleCaseCoding.h>

namespace platform {

namespace {

using mirevan::ExternalAuthType;
using AuthType = mirevan::UserAuthenticationData::AuthType;

constexpr std::array<std::string_view, 2> kProviderNames{"apple", "google"};
// In the order of AuthType's alternatives.
constexpr std::array<std::string_view, 3> kAuthTypeNames{"firebase", "basic", "token"};

}  // namespace

ExternalAuthType Coding<ExternalAuthType>::decode(const Decoder& decoder) {
    const auto container = decoder.container();
    const auto index = mirevan::detail::singleCaseIndex(container, kProviderNames, typeName());
    container.nestedContainer(kProviderNames[index]);
    return index == 0 ? ExternalAuthType::apple : ExternalAuthType::google;
}

void Coding<ExternalAuthType>::encode(Encoder& encoder, ExternalAuthType value) {
    encoder.container().nestedContainer(kProviderNames[value == ExternalAuthType::apple ? 0 : 1]);
}

AuthType Coding<AuthType>::decode(const Decoder& decoder) {
    const auto container = decoder.container();
    const auto index = mirevan::detail::singleCaseIndex(container, kAuthTypeNames, typeName());
    const auto payload = container.nestedContainer(kAuthTypeNames[index]);
    switch (index) {
        case 0:
            return mirevan::UserAuthenticationData::Firebase{payload.decode<ExternalAuthType>("_0")};
        case 1:
            return mirevan::UserAuthenticationData::Basic{};
        default:
            return mirevan::UserAuthenticationData::Token{};
    }
}

void Coding<AuthType>::encode(Encoder& encoder, const AuthType& value) {
    auto payload = encoder.container().nestedContainer(kAuthTypeNames[value.index()]);
    if (const auto* firebase = std::get_if<mirevan::UserAuthenticationData::Firebase>(&value))
        payload.encode("_0", firebase->provider);
}

}  // namespace platform

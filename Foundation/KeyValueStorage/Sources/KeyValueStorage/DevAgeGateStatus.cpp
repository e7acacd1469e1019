#include "KeyValueStorage/DevAgeGateStatus.h"

#include <Core/CodingError.h>

#include <array>
#include <optional>
#include <string_view>

namespace platform {

namespace {

using Status = mirevan::DevAgeGateStatus;

constexpr std::array<std::string_view, 4> kCaseNames{"locked", "unknown", "requestAge", "success"};

} // namespace

Status Coding<Status>::decode(const Decoder& decoder) {
    const auto container = decoder.container();
    std::optional<std::size_t> found;
    int recognised = 0;
    for (std::size_t index = 0; index < kCaseNames.size(); ++index) {
        if (!container.contains(kCaseNames[index]))
            continue;
        ++recognised;
        found = index;
    }
    if (recognised != 1) {
        throw DecodingError::typeMismatch(
            typeName(), {container.codingPath(), "Invalid number of keys found, expected one.", nullptr});
    }
    const auto payload = container.nestedContainer(kCaseNames[*found]);
    switch (*found) {
    case 0: return {Status::Locked{payload.decode<Date>("_0")}};
    case 1: return {Status::Unknown{}};
    case 2: return {Status::RequestAge{}};
    default: return {Status::Success{}};
    }
}

void Coding<Status>::encode(Encoder& encoder, const Status& status) {
    auto payload = encoder.container().nestedContainer(kCaseNames[status.value.index()]);
    if (const auto* locked = std::get_if<Status::Locked>(&status.value))
        payload.encode("_0", locked->until);
}

} // namespace platform

#include "KeyValueStorage/DevAgeGateStatus.h"

#include <CommonTypes/SingleCaseCoding.h>

namespace platform {

namespace {

using Status = mirevan::DevAgeGateStatus;

constexpr std::array<std::string_view, 4> kCaseNames{"locked", "unknown", "requestAge", "success"};

}  // namespace

Status Coding<Status>::decode(const Decoder& decoder) {
    const auto container = decoder.container();
    const auto index = mirevan::detail::singleCaseIndex(container, kCaseNames, typeName());
    const auto payload = container.nestedContainer(kCaseNames[index]);
    switch (index) {
        case 0:
            return {Status::Locked{payload.decode<Date>("_0")}};
        case 1:
            return {Status::Unknown{}};
        case 2:
            return {Status::RequestAge{}};
        default:
            return {Status::Success{}};
    }
}

void Coding<Status>::encode(Encoder& encoder, const Status& status) {
    auto payload = encoder.container().nestedContainer(kCaseNames[status.value.index()]);
    if (const auto* locked = std::get_if<Status::Locked>(&status.value)) payload.encode("_0", locked->until);
}

}  // namespace platform

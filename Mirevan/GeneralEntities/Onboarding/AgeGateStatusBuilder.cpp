#include <Mirevan/GeneralEntities/Onboarding/AgeGateStatusBuilder.h>

#include <Mirevan/Model/Entities/QZUserProfileEntity.h>
#include <Mirevan/Utilities/QZUtility.h>

#include <Utilities/DateHelpers.h>

#include <Core/Calendar.h>

namespace mirevan {

AgeGateStatusBuilder::Fields AgeGateStatusBuilder::fields(const QZUserProfileEntity& profile) {
    return {profile.ageGateStatus, profile.birthday, profile.birthdayUpdateTimeout};
}

int AgeGateStatusBuilder::age(platform::Date birthday, platform::Date now) {
    return numberOfYears(platform::Calendar::gregorian(), birthday, now);
}

AgeGateStatus AgeGateStatusBuilder::map(const Fields& fields, platform::Date now) {
    switch (fields.ageGateStatus) {
        case 0:
            return AgeGateStatus::requestAge();
        case 2:
            return AgeGateStatus::success();
        case 1: {
            if (!fields.lockedUntil || !fields.birthday) return AgeGateStatus::unknown();
            const auto birthday = QZUtility::apiDateOfBirthFormatter().date(*fields.birthday);
            if (!birthday) return AgeGateStatus::unknown();
            return AgeGateStatus::locked(*fields.lockedUntil, age(*birthday, now));
        }
        default:
            return AgeGateStatus::unknown();
    }
}

std::optional<AgeGateStatus> AgeGateStatusBuilder::applyingOverride(
    std::optional<AgeGateStatus> status, bool isDevMode, const std::optional<DevAgeGateStatus>& override) {
    if (!isDevMode || !override) return status;
    return std::visit(
        [](const auto& value) -> AgeGateStatus {
            using V = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<V, DevAgeGateStatus::Locked>) {
                return AgeGateStatus::locked(value.until, 0);
            } else if constexpr (std::is_same_v<V, DevAgeGateStatus::Unknown>) {
                return AgeGateStatus::unknown();
            } else if constexpr (std::is_same_v<V, DevAgeGateStatus::RequestAge>) {
                return AgeGateStatus::requestAge();
            } else {
                return AgeGateStatus::success();
            }
        },
        override->value);
}

}  // namespace mirevan

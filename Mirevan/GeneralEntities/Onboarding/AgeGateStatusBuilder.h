#pragma once

#include <AgeGateUI/AgeGateStatus.h>

#include <KeyValueStorage/DevAgeGateStatus.h>

#include <Core/Date.h>

#include <cstdint>
#include <optional>
#include <string>

namespace mirevan {

class QZUserProfileEntity;

// The one place where the backend's birthday fields become an age-gate status.
struct AgeGateStatusBuilder {
    // The profile fields the status depends on.
    struct Fields {
        std::int64_t ageGateStatus = 0;             // "birthday_status": 0 RequestAge, 1 Locked, 2 Success
        std::optional<std::string> birthday;        // "birthday_iso", "yyyy-MM-dd"
        std::optional<platform::Date> lockedUntil;  // "birthday_locked_until"
    };

    static Fields fields(const QZUserProfileEntity& profile);

    // The age, for a locked status, is counted at `now` in whole years.
    static AgeGateStatus map(const Fields& fields, platform::Date now);

    // The developer's override replaces any value (also a missing one) while developer mode is on.
    static std::optional<AgeGateStatus> applyingOverride(std::optional<AgeGateStatus> status, bool isDevMode,
                                                         const std::optional<DevAgeGateStatus>& override);

    // Whole years from the date of birth to `now` in the Gregorian calendar.
    static int age(platform::Date birthday, platform::Date now);
};

}  // namespace mirevan

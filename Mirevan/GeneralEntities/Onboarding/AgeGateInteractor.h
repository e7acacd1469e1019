#pragma once

#include <Mirevan/GeneralEntities/Onboarding/AgeGateStatusBuilder.h>

#include <AgeGateUI/AgeGateInteracting.h>

#include <Reactive/CurrentValueSubject.h>
#include <Runtime/Error.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace mirevan {

// The application's side of the age gate: the status follows the stored user profile (through the
// developer's override), a refresh reloads the profile, and a new date of birth is saved with the
// whole profile. Main thread.
class AgeGateInteractor final : public AgeGateInteracting,
                                public std::enable_shared_from_this<AgeGateInteractor> {
public:
    // Thrown when a date of birth is to be saved but no profile is stored.
    struct ProfileCacheEmpty : platform::Error {
        ProfileCacheEmpty() : platform::Error("No user profile is stored") {}
    };

    struct Dependencies {
        // The stored profile's birthday fields; none without a stored profile.
        std::function<std::optional<AgeGateStatusBuilder::Fields>()> storedFields;
        // Reloads the profile from the backend and stores it.
        std::function<platform::Task<void>()> reloadProfile;
        // Sends the stored profile with its "birthday_iso" set to the text; the answer is stored.
        std::function<platform::Task<void>(std::string birthday)> saveBirthday;
        std::function<bool()> isDevMode;
        std::function<std::optional<DevAgeGateStatus>()> devOverride;
        // The application's active state, first value the current one.
        platform::AnyPublisher<bool> isActive;
    };

    explicit AgeGateInteractor(Dependencies dependencies);

    // The stored profile changed: the status is mapped again.
    void profileDidChange();

    std::optional<AgeGateStatus> currentStatus() override;
    platform::AnyPublisher<platform::Void> becameActivePublisher() override;
    platform::AnyPublisher<AgeGateStatus> statusPublisher() override;
    platform::Task<void> refreshStatus() override;
    // "DOB set" goes out once the backend took the date, so a failed save is never reported as a
    // set date of birth.
    platform::Task<std::optional<AgeGateStatus>> updateBirthday(platform::Date birthday) override;

private:
    std::optional<AgeGateStatus> mappedStatus() const;
    platform::CurrentValueSubject<std::optional<AgeGateStatus>>& cachedStatus();

    Dependencies dependencies_;
    std::optional<platform::CurrentValueSubject<std::optional<AgeGateStatus>>> cachedStatus_;
};

}  // namespace mirevan

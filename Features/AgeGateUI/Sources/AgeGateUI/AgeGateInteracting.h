#pragma once

#include <AgeGateUI/AgeGateStatus.h>

#include <Core/Date.h>
#include <Reactive/AnyPublisher.h>
#include <Reactive/Never.h>
#include <Runtime/Task.h>

#include <optional>

namespace mirevan {

// What the age gate needs of the application. Main thread only.
class AgeGateInteracting {
public:
    virtual ~AgeGateInteracting() = default;

    // The status known now, without waiting; none when nothing is known.
    virtual std::optional<AgeGateStatus> currentStatus() = 0;
    // Each return of the application to the foreground, not the first active state it sees.
    virtual platform::AnyPublisher<platform::Void> becameActivePublisher() = 0;
    // The current status, then every change; nothing known arrives as unknown, and no status is
    // delivered twice in a row.
    virtual platform::AnyPublisher<AgeGateStatus> statusPublisher() = 0;
    // Reloads the profile so that statusPublisher can deliver the new status.
    virtual platform::Task<void> refreshStatus() = 0;
    // Stores the date of birth on the backend and answers the status that follows from it.
    virtual platform::Task<std::optional<AgeGateStatus>> updateBirthday(platform::Date birthday) = 0;
};

}  // namespace mirevan

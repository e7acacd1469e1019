#include <Core/Date.h>

#include <Runtime/Clock.h>

namespace platform {

Date Date::now() {
    return Date(Clock::shared()->now());
}

Date Date::distantPast() {
    return fromTimeIntervalSinceReferenceDate(-63114076800.0);  // year 0001
}

Date Date::distantFuture() {
    return fromTimeIntervalSinceReferenceDate(63113904000.0);  // year 4001
}

double Date::timeIntervalSinceNow() const {
    return timeIntervalSince(now());
}

}  // namespace platform

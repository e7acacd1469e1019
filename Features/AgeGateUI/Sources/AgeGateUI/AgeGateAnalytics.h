#pragma once

#include <Analytics/AnalyticsEvent.h>

#include <Core/Date.h>

#include <optional>

namespace mirevan::AgeGateAnalytics {

// Where the birthday screen was shown.
enum class Source { onboarding, mainScene };
// Where an under-age user was stopped.
enum class Cause { onboarding, chat };

// "User DOB screen opened" {"source": "onboarding" | "age request"}.
AnalyticsEvent screenOpened(Source source);
// "DOB set" {"dob": "yyyy-MM-dd", "age": whole years}. The date of birth is personal: the event goes
// to the analytics outputs only, never to the logs.
AnalyticsEvent dobSet(platform::Date birthday, int age);
// "Set DOB pop-up shown", without properties.
AnalyticsEvent setDobPopupShown();
// "Youngster error" {"cause": "onboarding" | "chat", "age" when known}.
AnalyticsEvent youngsterError(Cause cause, std::optional<int> age);

}  // namespace mirevan::AgeGateAnalytics

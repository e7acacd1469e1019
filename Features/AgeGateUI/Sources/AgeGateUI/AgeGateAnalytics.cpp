#include <AgeGateUI/AgeGateAnalytics.h>

#include <Utilities/DateHelpers.h>

#include <string>

namespace mirevan::AgeGateAnalytics {

AnalyticsEvent screenOpened(Source source) {
    return {"User DOB screen opened",
            {{"source", source == Source::onboarding ? "onboarding" : "age request"}}};
}

AnalyticsEvent dobSet(platform::Date birthday, int age) {
    return {"DOB set", {{"dob", yearMonthDayString(birthday)}, {"age", std::to_string(age)}}};
}

AnalyticsEvent setDobPopupShown() {
    return {"Set DOB pop-up shown", {}};
}

AnalyticsEvent youngsterError(Cause cause, std::optional<int> age) {
    AnalyticsEvent event{"Youngster error", {{"cause", cause == Cause::onboarding ? "onboarding" : "chat"}}};
    if (age) event.properties.emplace("age", std::to_string(*age));
    return event;
}

}  // namespace mirevan::AgeGateAnalytics

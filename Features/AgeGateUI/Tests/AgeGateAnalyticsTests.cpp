#include <AgeGateUI/AgeGateAnalytics.h>

#include <Core/DateFormatter.h>

#include <gtest/gtest.h>

namespace mirevan {
namespace {

using namespace AgeGateAnalytics;

TEST(AgeGateAnalyticsTest, EventsCarryTheirPropertiesAsText) {
    const auto birthday = *platform::DateFormatter::make("yyyy-MM-dd HH:mm")->date("2001-03-05 12:00");
    const struct {
        AnalyticsEvent built;
        AnalyticsEvent expected;
    } cases[] = {
        {screenOpened(Source::onboarding), {"User DOB screen opened", {{"source", "onboarding"}}}},
        {screenOpened(Source::mainScene), {"User DOB screen opened", {{"source", "age request"}}}},
        {dobSet(birthday, 23), {"DOB set", {{"dob", "2001-03-05"}, {"age", "23"}}}},
        {setDobPopupShown(), {"Set DOB pop-up shown", {}}},
        {youngsterError(Cause::chat, 15), {"Youngster error", {{"cause", "chat"}, {"age", "15"}}}},
        {youngsterError(Cause::onboarding, std::nullopt), {"Youngster error", {{"cause", "onboarding"}}}},
    };
    for (const auto& c : cases) EXPECT_EQ(c.built, c.expected) << c.expected.name;
}

}  // namespace
}  // namespace mirevan

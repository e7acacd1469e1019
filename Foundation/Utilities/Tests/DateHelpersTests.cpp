#include <Utilities/DateHelpers.h>

#include <Core/TimeZone.h>

#include <gtest/gtest.h>

namespace mirevan {
namespace {

TEST(DateHelpersTest, WholeYearsBetweenDates) {
    platform::TimeZone::setCurrent(platform::TimeZone::named("Europe/Berlin"));
    const auto calendar = platform::Calendar::gregorian();
    platform::DateComponents birth;
    birth.year = 2000;
    birth.month = 3;
    birth.day = 15;
    const auto born = *calendar.date(birth);
    const auto anniversary = *calendar.date(platform::Calendar::Component::year, 18, born);
    const auto dayBefore = *calendar.date(platform::Calendar::Component::day, -1, anniversary);
    EXPECT_EQ(numberOfYears(calendar, born, dayBefore), 17);
    EXPECT_EQ(numberOfYears(calendar, born, anniversary), 18);
    EXPECT_EQ(numberOfYears(calendar, anniversary, born), -18);
    EXPECT_EQ(yearMonthDayString(born), "2000-03-15");
    platform::TimeZone::setCurrent(std::nullopt);
}

}  // namespace
}  // namespace mirevan

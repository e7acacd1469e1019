#include <Core/Calendar.h>
#include <Core/DateFormatter.h>
#include <Core/ISO8601DateFormatter.h>

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

using namespace platform;

namespace {

// Pins the device time zone for one test.
class DeviceTimeZone {
public:
    explicit DeviceTimeZone(std::string_view identifier) {
        TimeZone::setCurrent(TimeZone::named(identifier));
    }
    ~DeviceTimeZone() { TimeZone::setCurrent(std::nullopt); }
};

Date utc(std::string_view text) {
    ISO8601DateFormatter formatter;
    formatter.withFractionalSeconds = true;
    return *formatter.date(text);
}

}  // namespace

TEST(DateFormatterTests, ZonedPatternWritesTheDeviceOffsetAndReadsBackTheInstant) {
    auto formatter = DateFormatter::make("yyyy-MM-dd'T'HH:mm:ss.SSSZ", Locale("en_US_POSIX"),
                                         Calendar::Identifier::iso8601);
    const Date instant = utc("2024-03-05T13:07:09.123Z");
    {
        DeviceTimeZone zone("Europe/Berlin");
        EXPECT_EQ(formatter->string(instant), "2024-03-05T14:07:09.123+0100");
    }
    DeviceTimeZone zone("America/New_York");
    EXPECT_EQ(formatter->string(instant), "2024-03-05T08:07:09.123-0500");
    auto parsed = formatter->date("2024-03-05T14:07:09.123+0100");
    ASSERT_TRUE(parsed);
    EXPECT_NEAR(parsed->timeIntervalSince1970(), instant.timeIntervalSince1970(), 1e-6);
    for (std::string_view bad : {"2024-03-05T14:07:09+0100", "2024-03-05T14:07:09.123",
                                 "2024-03-05 14:07:09.123+0100", "2024-03-05T14:07:09.123+0100 ", ""})
        EXPECT_FALSE(formatter->date(bad)) << bad;
}

TEST(DateFormatterTests, QuotedZIsALiteralReadInTheDeviceTimeZone) {
    DeviceTimeZone zone("Europe/Berlin");
    auto formatter = DateFormatter::make("yyyy-MM-dd'T'HH:mm:ss.SSS'Z'", Locale("en_US_POSIX"),
                                         Calendar::Identifier::iso8601);
    auto parsed = formatter->date("2024-05-06T07:08:09.123Z");
    ASSERT_TRUE(parsed);
    EXPECT_NEAR(parsed->timeIntervalSince1970(), utc("2024-05-06T05:08:09.123Z").timeIntervalSince1970(),
                1e-6);
    EXPECT_FALSE(formatter->date("2024-05-06T07:08:09Z"));
    EXPECT_FALSE(formatter->date("2024-05-06T07:08:09.123+0200"));
    EXPECT_EQ(DateFormatter::make("yyyy-MM-dd")->string(*parsed), "2024-05-06");
}

TEST(DateFormatterTests, ISO8601FormatterRoundTripsInternetDates) {
    ISO8601DateFormatter plain;
    EXPECT_EQ(plain.string(Date(0)), "1970-01-01T00:00:00Z");
    EXPECT_EQ(plain.date("2023-11-14T23:13:20+01:00"), Date(1'700'000'000));
    EXPECT_EQ(plain.date("1969-12-31T23:59:59Z"), Date(-1));
    for (std::string_view bad :
         {"2023-02-30T00:00:00Z", "2023-11-14T22:13:20", "2023-11-14T22:13:20.5Z", "x"})
        EXPECT_FALSE(plain.date(bad)) << bad;
    ISO8601DateFormatter fractional;
    fractional.withFractionalSeconds = true;
    EXPECT_EQ(fractional.string(Date(1.25)), "1970-01-01T00:00:01.250Z");
}

TEST(DateFormatterTests, CivilDatesCountDaysFromTheEpochAcrossLeapRules) {
    struct Case {
        std::int64_t year;
        unsigned month, day;
        std::int64_t days;
    };
    for (const auto& c : std::vector<Case>{{1970, 1, 1, 0},
                                           {1969, 12, 31, -1},
                                           {2000, 2, 29, 11016},
                                           {2000, 3, 1, 11017},
                                           {1900, 3, 1, -25508},  // 1900 has no 29 February
                                           {1600, 2, 29, -135081},
                                           {1, 1, 1, -719162},
                                           {9999, 12, 31, 2932896}}) {
        SCOPED_TRACE(c.year);
        EXPECT_EQ(daysFromCivil(c.year, c.month, c.day), c.days);
        std::int64_t year;
        unsigned month, day;
        civilFromDays(c.days, year, month, day);
        EXPECT_EQ(std::tie(year, month, day), std::tie(c.year, c.month, c.day));
    }
    // A day past the month's end runs on into the next month, so a round trip shows it.
    EXPECT_EQ(daysFromCivil(2023, 2, 30), daysFromCivil(2023, 3, 2));
}

TEST(CalendarTests, CountsWholeYearsBetweenDates) {
    DeviceTimeZone zone("Asia/Tokyo");
    Calendar calendar = Calendar::gregorian();
    auto birth = calendar.date(DateComponents{.year = 2000, .month = 2, .day = 29});
    ASSERT_TRUE(birth);
    auto dayBefore = calendar.date(DateComponents{.year = 2018, .month = 2, .day = 27});
    auto anniversary = calendar.date(DateComponents{.year = 2018, .month = 3, .day = 1});
    EXPECT_EQ(calendar.dateComponents({Calendar::Component::year}, *birth, *dayBefore).year, 17);
    EXPECT_EQ(calendar.dateComponents({Calendar::Component::year}, *birth, *anniversary).year, 18);
    EXPECT_EQ(calendar.dateComponents({Calendar::Component::year}, *anniversary, *birth).year, -18);

    auto next = calendar.date(Calendar::Component::day, 1, *birth);
    EXPECT_EQ(calendar.component(Calendar::Component::month, *next), 3);
    EXPECT_EQ(calendar.startOfDay(*birth + 3600 * 5), *birth);
}

TEST(DateFormatterTests, NumericPatternsGiveWhatICUGivesInEveryZone) {
    // German formatters take ICU's general path; English ones the quick one for these patterns.
    const char* patterns[] = {"yyyy-MM-dd'T'HH:mm:ss.SSSZ", "yyyy-MM-dd'T'HH:mm:ss.SSS'Z'", "yyyy-MM-dd",
                              "yyyyMMdd HHmmss"};
    const char* zones[] = {"Europe/Berlin", "America/New_York", "Asia/Kolkata", "Pacific/Chatham",
                           "GMT",           "Etc/GMT+5"};
    std::uint64_t seed = 12345;
    auto next = [&] { return seed = seed * 6364136223846793005ULL + 1442695040888963407ULL; };
    for (const char* zoneName : zones) {
        DeviceTimeZone zone(zoneName);
        for (const char* pattern : patterns) {
            auto quick = DateFormatter::make(pattern, Locale("en_US_POSIX"), Calendar::Identifier::iso8601);
            auto reference = DateFormatter::make(pattern, Locale("de_DE"), Calendar::Identifier::iso8601);
            for (int i = 0; i < 80; ++i) {
                // 1900 … 2100, with fractions of a millisecond.
                Date date(-2'208'988'800.0 + static_cast<double>(next() % 6'311'390'400'000ULL) / 1000.0 +
                          static_cast<double>(next() % 1000) / 1e6);
                std::string text = reference->string(date);
                ASSERT_EQ(quick->string(date), text) << zoneName << " " << pattern;
                ASSERT_EQ(quick->date(text), reference->date(text))
                    << zoneName << " " << pattern << " " << text;
            }
        }
        auto quick = DateFormatter::make(patterns[0], Locale("en_US_POSIX"));
        auto reference = DateFormatter::make(patterns[0], Locale("de_DE"));
        for (std::string_view text :
             {"2024-02-30T10:00:00.000+0100", "2024-13-01T10:00:00.000+0100", "2024-01-01T24:00:00.000+0100",
              "12024-01-01T10:00:00.000+0100", "2024-01-01T10:00:00.000Z", "2024-01-01T10:00:00.000+01:00"})
            EXPECT_EQ(quick->date(text), reference->date(text)) << text;
    }
}

#include <Mirevan/Services/Application/AppConfiguration.h>

#include <Core/DateFormatter.h>
#include <Core/Locale.h>
#include <Core/NumberFormatter.h>
#include <Core/TimeZone.h>

#include <gtest/gtest.h>

using namespace mirevan;

TEST(AppConfigurationTests, UTCServerTimestampsReadTheSameInstantInEveryDeviceZone) {
    for (const char* zone : {"Asia/Tokyo", "America/Los_Angeles", "UTC"}) {
        platform::TimeZone::setCurrent(platform::TimeZone::named(zone));
        const auto utc = serverUTCDateFormatter().date("2024-03-05T14:07:09.250Z");
        const auto zoned = serverZonedDateFormatter().date("2024-03-05T14:07:09.250+0000");
        ASSERT_TRUE(utc && zoned) << zone;
        EXPECT_EQ(*utc, *zoned) << zone;
        EXPECT_EQ(serverUTCDateFormatter().string(*utc), "2024-03-05T14:07:09.250Z") << zone;
    }
    platform::TimeZone::setCurrent(std::nullopt);
}

TEST(AppConfigurationTests, OneDecimalFormatterPerLocaleFollowingTheCurrentOne) {
    const auto& german = decimalNumberFormatter(platform::Locale("de_DE"));
    EXPECT_EQ(&decimalNumberFormatter(platform::Locale("de_DE")), &german);
    EXPECT_EQ(german.string(1234.5), "1.234,5");

    platform::Locale::setCurrent(platform::Locale("en_US"));
    EXPECT_EQ(decimalNumberFormatter().string(1234.5), "1,234.5");
    platform::Locale::setCurrent(platform::Locale("de_DE"));
    EXPECT_EQ(&decimalNumberFormatter(), &german);
    platform::Locale::setCurrent(std::nullopt);
}

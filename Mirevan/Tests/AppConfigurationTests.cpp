#include <Mirevan/Services/Application/AppConfiguration.h>

#include <Core/DateFormatter.h>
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

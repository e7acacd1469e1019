#include <Mirevan/Utilities/Categories/DateDisplayFormats.h>

#include <Core/ISO8601DateFormatter.h>
#include <Core/TimeZone.h>
#include <Core/ValueTransformer.h>

#include <gtest/gtest.h>

namespace mirevan {
namespace {

class DateDisplayFormatsTests : public ::testing::Test {
protected:
    void SetUp() override { platform::TimeZone::setCurrent(platform::TimeZone::gmt()); }
    void TearDown() override {
        platform::TimeZone::setCurrent(std::nullopt);
        platform::ValueTransformer::setValueTransformer(nullptr, platform::ISO8601DateValueTransformerName);
    }
    // 2024-03-05 14:07:09 UTC
    const platform::Date date = *platform::ISO8601DateFormatter{}.date("2024-03-05T14:07:09Z");
};

TEST_F(DateDisplayFormatsTests, DisplayFormatsFollowTheLocale) {
    struct Case {
        std::string (*format)(platform::Date, std::optional<platform::Locale>);
        const char* locale;
        const char* expected;
    };
    const Case cases[] = {
        {monthDayString, "en_US", "March 5"},
        {monthDayString, "de_DE", "5. März"},
        {monthString, "en_US", "March"},
        {timeString, "en_US", "2:07\u202fPM"},
        {timeString, "de_DE", "14:07"},
        {dayMonthYearString, "en_US", "March 05, 2024"},
        {dayMonthYearString, "en_GB", "05 March 2024"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.format(date, platform::Locale(c.locale)), c.expected) << c.locale;
}

TEST_F(DateDisplayFormatsTests, RecordingFileNameStamp) {
    EXPECT_EQ(recordingFileNameFormatter().string(date), "2024_03_05_140709");
}

TEST_F(DateDisplayFormatsTests, Iso8601StringNeedsTheRegisteredTransformer) {
    EXPECT_EQ(iso8601String(date), std::nullopt);
    platform::ValueTransformer::setValueTransformer(std::make_shared<platform::ISO8601DateValueTransformer>(),
                                                    platform::ISO8601DateValueTransformerName);
    EXPECT_EQ(iso8601String(date), "2024-03-05T14:07:09Z");
}

}  // namespace
}  // namespace mirevan

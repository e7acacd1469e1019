#include <Mirevan/Utilities/Categories/DeviceModel.h>
#include <Mirevan/Utilities/Categories/FoundationExtras.h>
#include <Mirevan/Utilities/Categories/ProfileTexts.h>
#include <Mirevan/Utilities/Categories/QZColor.h>
#include <Mirevan/Utilities/Categories/QZStringsFormatting.h>

#include <Core/Calendar.h>
#include <Core/ISO8601DateFormatter.h>
#include <Core/Locale.h>
#include <Core/TimeZone.h>
#include <Runtime/ManualClock.h>
#include <Security/LocalAuthenticationDevice.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace mirevan {
namespace {

using platform::Date;
using platform::TimeZone;
using platform::gfx::Color;

Date iso(const char* text) {
    return *platform::ISO8601DateFormatter{}.date(text);
}

// Every test runs at 2024-03-05 14:07:09 UTC in a GMT device zone.
class FoundationCategoriesTests : public ::testing::Test {
protected:
    void SetUp() override {
        TimeZone::setCurrent(TimeZone::gmt());
        clock_->setNow(iso("2024-03-05T14:07:09Z").timeIntervalSince1970());
    }
    void TearDown() override {
        TimeZone::setCurrent(std::nullopt);
        platform::Locale::setCurrent(std::nullopt);
    }
    platform::ManualClockScope clock_;
};

TEST_F(FoundationCategoriesTests, TimeTextFromComponentsWritesTheZoneSuffix) {
    const struct {
        std::optional<TimeZone> zone;
        const char* expected;
    } cases[] = {
        {std::nullopt, "09:05:00"},
        {TimeZone::gmt(), "09:05:00Z"},
        {TimeZone::fromSecondsFromGMT(5 * 3600 + 30 * 60), "09:05:00+05:30"},
        {TimeZone::fromSecondsFromGMT(-3 * 3600), "09:05:00-03:00"},
        {TimeZone::fromSecondsFromGMT(-30 * 60), "09:05:00-00:30"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QZStringsFormatting::time8601FromComponents(
                      {.hour = 9, .minute = 5, .second = 0, .timeZone = c.zone}),
                  c.expected);
    }
    const auto date = iso("2024-03-05T07:08:09Z");
    EXPECT_EQ(QZStringsFormatting::localTime8601FromDate(date), "07:08:09");
    EXPECT_EQ(QZStringsFormatting::time8601FromDate(date), "07:08:09Z");
}

TEST_F(FoundationCategoriesTests, TimeTextParsesIntoTodaysComponents) {
    const struct {
        const char* text;
        std::optional<int> hour, minute, second, zoneSeconds;
    } cases[] = {
        {"09:05", 9, 5, std::nullopt, std::nullopt},
        {"09:05:07+0530", 9, 5, 7, 5 * 3600 + 30 * 60},
        {"09:05:07+05:30", 9, 5, 7, 5 * 3600 + 30 * 60},
        {"09:05:07-03", 9, 5, 7, -3 * 3600},
        {"09:05:07Z", 9, 5, 7, 0},
        {"09", 9, std::nullopt, std::nullopt, std::nullopt},
        {"no digits", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto parsed = QZStringsFormatting::componentsFrom8601TimeString(c.text);
        EXPECT_EQ(parsed.year, 2024) << c.text;
        EXPECT_EQ(parsed.month, 3) << c.text;
        EXPECT_EQ(parsed.day, 5) << c.text;
        EXPECT_EQ(parsed.hour, c.hour) << c.text;
        EXPECT_EQ(parsed.minute, c.minute) << c.text;
        EXPECT_EQ(parsed.second, c.second) << c.text;
        std::optional<int> zone;
        if (parsed.timeZone) zone = parsed.timeZone->secondsFromGMT(Date::now());
        EXPECT_EQ(zone, c.zoneSeconds) << c.text;
    }
    EXPECT_EQ(QZStringsFormatting::dateFrom8601TimeString("09:05:07+01:00"), iso("2024-03-05T08:05:07Z"));
}

TEST_F(FoundationCategoriesTests, BackendDateTextIgnoresTheDevicesLocaleAndCalendar) {
    const auto date = iso("2024-03-05T14:07:09Z");
    // The shared formatter is made on first use, so the device starts out in a locale with its own
    // digits: a formatter that followed the device would write them to the backend from then on.
    for (const char* locale : {"ar_EG", "th_TH@calendar=buddhist", "fa_IR", "en_US"}) {
        platform::Locale::setCurrent(platform::Locale(locale));
        EXPECT_EQ(QZStringsFormatting::dateFormatter().string(date), "2024-03-05") << locale;
        EXPECT_EQ(QZStringsFormatting::dateFormatter().date("2024-03-05"), iso("2024-03-05T00:00:00Z"))
            << locale;
        EXPECT_EQ(QZStringsFormatting::stringPureDate8601FromDate(date), "2024-03-05") << locale;
    }
}

TEST_F(FoundationCategoriesTests, JsonListEscapesItsElements) {
    const struct {
        std::vector<std::string> elements;
        const char* expected;
    } cases[] = {
        {{}, "[]"},
        {{"a", "b"}, R"(["a", "b"])"},
        {{R"(say "hi")", R"(C:\tmp)", "two\nlines"}, R"(["say \"hi\"", "C:\\tmp", "two\nlines"])"},
        {{R"(", "injected)"}, R"(["\", \"injected"])"},
    };
    for (const auto& c : cases) {
        const auto text = jsonListString(c.elements);
        EXPECT_EQ(text, c.expected);
        EXPECT_EQ(nlohmann::json::parse(text).get<std::vector<std::string>>(), c.elements) << text;
    }
}

TEST_F(FoundationCategoriesTests, DeepMergeReplacesLeavesAndMergesObjects) {
    using nlohmann::json;
    const struct {
        json base, other, expected;
    } cases[] = {
        {json::parse(R"({"a": {"x": 1, "y": 2}, "b": 1})"), json::parse(R"({"a": {"y": 3}, "c": 4})"),
         json::parse(R"({"a": {"x": 1, "y": 3}, "b": 1, "c": 4})")},
        {json::parse(R"({"a": {"x": 1}})"), json::parse(R"({"a": 5})"), json::parse(R"({"a": 5})")},
        {json::parse(R"({"a": 5})"), json::parse(R"({"a": {"x": 1}})"), json::parse(R"({"a": {"x": 1}})")},
        {json::parse(R"({"a": {"b": {"c": 1, "d": 2}}})"), json::parse(R"({"a": {"b": {"d": 3}}})"),
         json::parse(R"({"a": {"b": {"c": 1, "d": 3}}})")},
        {json::parse(R"({"a": 1})"), json(nullptr), json::parse(R"({"a": 1})")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dictionaryByAddingDictionary(c.base, c.other), c.expected) << c.other;
}

TEST_F(FoundationCategoriesTests, HexStringAndDaysSince) {
    const std::uint8_t bytes[] = {0x00, 0xAB, 0x7f};
    EXPECT_EQ(hexString(bytes), "00ab7f");
    EXPECT_EQ(hexString({}), "");

    const auto lateYesterday = iso("2024-03-04T23:59:00Z");
    const auto earlyToday = iso("2024-03-05T00:01:00Z");
    EXPECT_EQ(daysSinceDate(earlyToday, lateYesterday), 1);
    EXPECT_EQ(daysSinceDate(lateYesterday, earlyToday), -1);
    EXPECT_EQ(daysSinceDate(earlyToday, iso("2024-03-05T23:00:00Z")), 0);
}

void expectColor(const Color& actual, const Color& expected, const char* label) {
    EXPECT_NEAR(actual.r, expected.r, 1e-6) << label;
    EXPECT_NEAR(actual.g, expected.g, 1e-6) << label;
    EXPECT_NEAR(actual.b, expected.b, 1e-6) << label;
    EXPECT_NEAR(actual.a, expected.a, 1e-6) << label;
}

TEST_F(FoundationCategoriesTests, ColourHelpers) {
    const Color first{0.2, 0.4, 0.6, 1.0};
    const Color second{1.0, 0.0, 0.2, 0.5};
    const struct {
        const char* label;
        Color actual, expected;
    } cases[] = {
        {"hex F8F8F8", colorWithRGBHexValue(0xF8F8F8), {248 / 255.0, 248 / 255.0, 248 / 255.0, 1}},
        {"hex above 24 bits", colorWithRGBHexValue(0x1FFFFFF), Color::white()},
        {"fade below 0", colorForFade(first, second, -1), first},
        {"fade above 1", colorForFade(first, second, 2), second},
        {"fade half, alpha too", colorForFade(first, second, 0.5), {0.6, 0.2, 0.4, 0.75}},
        {"blend quarter", blendColor(first, second, 0.25), {0.4, 0.3, 0.5, 0.875}},
        // Near white loses 0.3 of brightness; hue and saturation stay.
        {"tuned white",
         tunedColor(Color::white()),
         {1 - double(0.3f), 1 - double(0.3f), 1 - double(0.3f), 1}},
        {"tuned near white",
         tunedColor({1.0, 0.9, 0.8, 0.5}),
         {1 - double(0.3f), 0.9 * (1 - double(0.3f)), 0.8 * (1 - double(0.3f)), 0.5}},
        {"tuned mid colour unchanged", tunedColor(first), first},
        {"theme profile background", QZTheme::profileBackgroundColor(), colorWithRGBHexValue(0xF8F8F8)},
    };
    for (const auto& c : cases) expectColor(c.actual, c.expected, c.label);
}

TEST_F(FoundationCategoriesTests, ScreenSizePredicates) {
    using I = DeviceModel::Idiom;
    const struct {
        DeviceModel device;
        bool xLike, bigger55, bigger47, xMax, plus, bigger4, atLeast47;
    } cases[] = {
        {{375, 812, I::phone}, true, true, true, false, false, true, true},
        {{414, 896, I::phone}, true, true, true, true, false, true, true},
        {{414, 736, I::phone}, false, false, true, false, true, true, true},
        {{375, 667, I::phone}, false, false, false, false, false, true, true},
        {{375, 667, I::pad}, false, false, false, false, false, true, false},
        {{320, 568, I::phone}, false, false, false, false, false, false, false},
    };
    for (const auto& c : cases) {
        const auto& d = c.device;
        const auto label = std::to_string(int(d.width)) + "x" + std::to_string(int(d.height));
        EXPECT_EQ(d.isIPhoneXLike(), c.xLike) << label;
        EXPECT_EQ(d.biggerThan55(), c.bigger55) << label;
        EXPECT_EQ(d.biggerThan47(), c.bigger47) << label;
        EXPECT_EQ(d.isXMAX(), c.xMax) << label;
        EXPECT_EQ(d.isPlus(), c.plus) << label;
        EXPECT_EQ(d.biggerThan4(), c.bigger4) << label;
        EXPECT_EQ(d.equalOrBiggerThan47(), c.atLeast47) << label;
    }
    EXPECT_EQ(DeviceModel::modelNameForIdentifier("iPhone10,6"), "iPhone X");
    EXPECT_EQ(DeviceModel::modelNameForIdentifier("iPod7,1"), "iPod Touch 6th gen");
    EXPECT_EQ(DeviceModel::modelNameForIdentifier("iPhone15,2"), "iPhone15,2");
}

TEST_F(FoundationCategoriesTests, BiometricSensorIsNamedOnlyWhileItCanBeUsed) {
    using platform::security::BiometryType;
    using platform::security::LocalAuthenticationDevice;
    const auto before = LocalAuthenticationDevice::current();
    const struct {
        BiometryType sensor;
        bool enrolled;
        int type;
        std::optional<std::string> name;
    } cases[] = {
        {BiometryType::faceID, true, 2, "Face ID"},
        {BiometryType::touchID, true, 1, "Touch ID"},
        {BiometryType::faceID, false, 0, std::nullopt},
        {BiometryType::none, true, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        LocalAuthenticationDevice device;
        device.biometry = c.sensor;
        device.biometryEnrolled = c.enrolled;
        LocalAuthenticationDevice::setCurrent(device);
        EXPECT_EQ(DeviceModel::biometryType(), c.type) << int(c.sensor) << " enrolled " << c.enrolled;
        EXPECT_EQ(DeviceModel::availableBiometric(), c.name) << int(c.sensor) << " enrolled " << c.enrolled;
    }
    LocalAuthenticationDevice::setCurrent(before);
}

TEST_F(FoundationCategoriesTests, AgeVerdicts) {
    const struct {
        std::optional<Date> birth;
        AgeVerdict expected;
        const char* label;
    } cases[] = {
        {std::nullopt, AgeVerdict::tooYoungOrUnknown, "no date"},
        {Date(0), AgeVerdict::tooYoungOrUnknown, "zero date"},
        {iso("2011-03-06T00:00:00Z"), AgeVerdict::child, "a day short of 13"},
        {iso("2011-03-05T14:07:09Z"), AgeVerdict::adult, "exactly 13"},
        {iso("1990-01-01T00:00:00Z"), AgeVerdict::adult, "grown up"},
        {iso("2017-03-05T14:07:09Z"), AgeVerdict::child, "exactly 7"},
        {iso("2017-03-06T00:00:00Z"), AgeVerdict::tooYoungOrUnknown, "a day short of 7"},
        {iso("2030-01-01T00:00:00Z"), AgeVerdict::tooYoungOrUnknown, "in the future"},
    };
    for (const auto& c : cases) EXPECT_EQ(verifyAgeWithDate(c.birth), c.expected) << c.label;
}

TEST_F(FoundationCategoriesTests, BotTags) {
    const struct {
        const char* name;
        const char* tag;
    } cases[] = {
        {"", ""},
        {"my bot name", "@myBotName"},
        {" a", "@A"},
        {"Bob's  pal", "@BobsPal"},
        {"snake_case 2go", "@snake_case2go"},
        {"Zoë héllo!", "@ZoëHéllo"},
    };
    for (const auto& c : cases) EXPECT_EQ(botTagFromName(c.name), c.tag) << c.name;
}

}  // namespace
}  // namespace mirevan

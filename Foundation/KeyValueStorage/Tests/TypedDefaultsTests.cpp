#include "StorageTestEnvironment.h"

#include <Core/UserDefaults.h>
#include <KeyValueStorage/DefaultsKey.h>
#include <KeyValueStorage/TypedDefaults.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace mirevan;
using ::testing::StartsWith;

namespace {

std::shared_ptr<platform::UserDefaults> suite() {
    return platform::UserDefaults::suite("TypedDefaultsTests");
}

}  // namespace

TEST(TypedDefaultsTests, DatesAreStoredAsSecondsSinceTheReferenceDate) {
    StorageTestEnvironment environment;
    auto date = platform::Date::fromTimeIntervalSinceReferenceDate(1234.5);
    TypedDefaults::save(*suite(), date, "last_wof_popup_open_42");

    EXPECT_EQ(suite()->dataForKey("ai.mirevan.last_wof_popup_open_42")->toString(), "1234.5");
    EXPECT_EQ(TypedDefaults::load<platform::Date>(*suite(), "last_wof_popup_open_42"), date);
    EXPECT_EQ(TypedDefaults::load<platform::Date>(*suite(), "last_wof_popup_open_7"), std::nullopt);
}

TEST(TypedDefaultsTests, AnEntryThatIsNotDataReadsAsAbsentAndIsLeftAlone) {
    StorageTestEnvironment environment;
    suite()->set("ai.mirevan.migrationVersion", std::int64_t{3});

    EXPECT_EQ(TypedDefaults::load<int>(*suite(), "migrationVersion"), std::nullopt);
    EXPECT_TRUE(suite()->object("ai.mirevan.migrationVersion").has_value());
    EXPECT_TRUE(environment.errors().empty());
}

TEST(TypedDefaultsTests, DataThatNoLongerDecodesIsLoggedOnceAndRemoved) {
    StorageTestEnvironment environment;
    TypedDefaults::save(*suite(), std::string("three"), "migrationVersion");

    EXPECT_EQ(TypedDefaults::load<int>(*suite(), "migrationVersion"), std::nullopt);
    EXPECT_EQ(TypedDefaults::load<int>(*suite(), "migrationVersion"), std::nullopt);

    EXPECT_FALSE(suite()->object("ai.mirevan.migrationVersion").has_value());
    ASSERT_EQ(environment.errors().size(), 1u);
    EXPECT_THAT(environment.errors()[0],
                StartsWith("Failed decode defaults object for key migrationVersion. Error: "));
}

TEST(TypedDefaultsTests, AValueThatCannotBeEncodedKeepsTheOldEntry) {
    StorageTestEnvironment environment;
    TypedDefaults::save(*suite(), 1.5, "ratio");
    TypedDefaults::save(*suite(), std::numeric_limits<double>::infinity(), "ratio");

    EXPECT_EQ(TypedDefaults::load<double>(*suite(), "ratio"), 1.5);
    ASSERT_EQ(environment.errors().size(), 1u);
    EXPECT_THAT(environment.errors()[0], StartsWith("Failed encode defaults object with key ratio. Error: "));
}

// The key fixes the stored type and the entry: each user's popup date is its own, and none removes it.
TEST(TypedDefaultsTests, TypedKeysKeepEachUsersValueApart) {
    StorageTestEnvironment environment;
    const auto date = platform::Date::fromTimeIntervalSinceReferenceDate(99.0);
    saveValue(*suite(), date, DefaultsKeys::lastWheelOfFortunePopupOpen("42"));
    EXPECT_EQ(loadValue(*suite(), DefaultsKeys::lastWheelOfFortunePopupOpen("42")), date);
    EXPECT_EQ(loadValue(*suite(), DefaultsKeys::lastWheelOfFortunePopupOpen("7")), std::nullopt);
    EXPECT_TRUE(suite()->dataForKey("ai.mirevan.last_wof_popup_open_42"));

    saveValue(*suite(), std::nullopt, DefaultsKeys::lastWheelOfFortunePopupOpen("42"));
    EXPECT_EQ(loadValue(*suite(), DefaultsKeys::lastWheelOfFortunePopupOpen("42")), std::nullopt);

    saveValue(*suite(), std::int64_t{6}, DefaultsKeys::migrationVersion());
    EXPECT_EQ(TypedDefaults::load<int>(*suite(), "migrationVersion"), 6);
}

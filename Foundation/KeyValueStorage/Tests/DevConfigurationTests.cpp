#include "StorageTestEnvironment.h"

#include <KeyValueStorage/DevConfiguration.h>
#include <gtest/gtest.h>

using namespace mirevan;

TEST(DevConfigurationTests, OverridesPersistInTheirSuiteAndAbsentRemoves) {
    StorageTestEnvironment environment;
    DevConfiguration configuration;
    EXPECT_EQ(configuration.customHost.value(), std::nullopt);
    EXPECT_FALSE(configuration.remoteConfigForceReload.value());

    configuration.customHost.set(std::string("localhost:8443"));
    configuration.remoteConfigForceReload.set(true);
    configuration.featureFlags.modify([](auto& flags) { flags["ios_memory"] = true; });
    configuration.featureFlags.modify([](auto& flags) { flags["ios_diary"] = false; });

    DevConfiguration reopened;
    EXPECT_EQ(reopened.customHost.value(), "localhost:8443");
    EXPECT_TRUE(reopened.remoteConfigForceReload.value());
    EXPECT_EQ(reopened.featureFlags.value(),
              (std::map<std::string, bool>{{"ios_diary", false}, {"ios_memory", true}}));

    reopened.customHost.set(std::nullopt);
    EXPECT_EQ(configuration.customHost.value(), std::nullopt);
}

TEST(DevConfigurationTests, LoggingSettingsFallBackToTheirEnvironmentsDefaults) {
    StorageTestEnvironment environment;
    const DevConfiguration sandbox(DistributionEnvironment::sandbox);
    EXPECT_EQ(sandbox.logLevels.value().rawValue(), 7);
    EXPECT_EQ(sandbox.logCategories.value(), LogCategories::all);
    EXPECT_TRUE(sandbox.fileLoggingEnabled.value());

    DevConfiguration store(DistributionEnvironment::store);
    EXPECT_EQ(store.logLevels.value().rawValue(), 3);
    EXPECT_TRUE(store.logCategories.value().isEmpty());
    EXPECT_FALSE(store.fileLoggingEnabled.value());

    // One suite: what the developer sets holds in either environment, until it is removed.
    store.logLevels.set(LogLevel::trace);
    EXPECT_EQ(sandbox.logLevels.value(), LogLevel::trace);
    EXPECT_EQ(platform::UserDefaults::suite("DevConfig")->dataForKey("ai.mirevan.logLevels")->toString(),
              std::to_string(LogLevel::trace.rawValue()));
    store.logLevels.remove();
    EXPECT_EQ(sandbox.logLevels.value().rawValue(), 7);
}

TEST(DevConfigurationTests, AgeGateOverrideKeepsItsCaseAndDate) {
    StorageTestEnvironment environment;
    DevConfiguration configuration;
    EXPECT_EQ(configuration.ageGateStatus.value(), std::nullopt);

    const DevAgeGateStatus locked{
        DevAgeGateStatus::Locked{platform::Date::fromTimeIntervalSinceReferenceDate(86400.5)}};
    configuration.ageGateStatus.set(locked);
    EXPECT_EQ(platform::UserDefaults::suite("DevConfig")->dataForKey("ai.mirevan.ageGateStatus")->toString(),
              R"({"locked":{"_0":86400.5}})");
    EXPECT_EQ(DevConfiguration().ageGateStatus.value(), locked);

    configuration.ageGateStatus.set(DevAgeGateStatus{DevAgeGateStatus::RequestAge{}});
    EXPECT_EQ(configuration.ageGateStatus.value(), DevAgeGateStatus{DevAgeGateStatus::RequestAge{}});
    EXPECT_TRUE(environment.errors().empty());
}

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

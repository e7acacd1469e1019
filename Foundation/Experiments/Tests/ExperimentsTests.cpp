#include <Experiments/ExperimentsService.h>
#include <Experiments/FileExperimentsConfigStorage.h>

#include <Analytics/Analytics.h>
#include <Analytics/AnalyticsSdkOutput.h>
#include <Core/JSONCoding.h>
#include <CoreTesting/TemporaryHome.h>
#include <KeyValueStorage/DevConfiguration.h>
#include <KeyValueStorage/TypedDefaults.h>
#include <Runtime/ManualClock.h>
#include <Services/AnalyticsSdk.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace mirevan {
namespace {

using Feature = ExperimentsService::ExperimentFeature;

// A fresh sandbox (user defaults, caches) in a temporary folder.
class ExperimentsTest : public ::testing::Test {
protected:
    platform::ManualClockScope clock_;
    platform::TemporaryHome home_;
    std::filesystem::path root_ = home_.path();
};

struct FakeRemoteConfig final : RemoteConfigReading {
    std::optional<bool> boolValue(const std::string& key) const override {
        auto it = bools.find(key);
        return it == bools.end() ? std::nullopt : std::optional(it->second);
    }
    std::optional<std::string> stringValue(const std::string& key) const override {
        auto it = strings.find(key);
        return it == strings.end() ? std::nullopt : std::optional(it->second);
    }
    std::map<std::string, bool> bools;
    std::map<std::string, std::string> strings;
};

TEST_F(ExperimentsTest, DeveloperOverrideThenRemoteValueThenBuiltInDefault) {
    auto remote = std::make_shared<FakeRemoteConfig>();
    ExperimentsService service(remote);
    struct Case {
        std::optional<bool> devOverride;
        std::optional<bool> remoteValue;
        bool expected;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, false},
        {std::nullopt, true, true},
        {false, true, false},
        {true, false, true},
        {true, std::nullopt, true},
    };
    for (const auto& c : cases) {
        remote->bools.clear();
        if (c.remoteValue) remote->bools["feature_whats_new"] = *c.remoteValue;
        ExperimentsService::overrides().set(c.devOverride
                                                ? std::map<Feature, bool>{{Feature::whatsNew, *c.devOverride}}
                                                : std::map<Feature, bool>{});
        EXPECT_EQ(service.isEnabled(Feature::whatsNew), c.expected);
        // Other experiments are not touched by this one's values.
        EXPECT_FALSE(service.isEnabled(Feature::localizationSwitch));
    }
    // Without a remote configuration only the override counts.
    EXPECT_TRUE(ExperimentsService().isEnabled(Feature::whatsNew));
    ExperimentsService::overrides().set({});
    EXPECT_FALSE(ExperimentsService().isEnabled(Feature::whatsNew));
}

// The overrides are kept as one flat array of raw values and Booleans; one this version cannot
// read (an experiment it does not know) counts as none and is removed.
TEST_F(ExperimentsTest, OverridesAreStoredAsAlternatingRawValuesAndFlags) {
    auto suite = platform::UserDefaults::suite(DevStorage<bool>::suiteName);
    const auto storedKey = TypedDefaults::storedKey(DevConfiguration::Keys::experiments);
    ExperimentsService::overrides().set({{Feature::whatsNew, true}});
    EXPECT_EQ(suite->dataForKey(storedKey)->toString(), R"(["feature_whats_new",true])");

    suite->set(storedKey,
               platform::Data(std::string_view(R"(["feature_localization",true,"feature_gone",true])")));
    EXPECT_FALSE(ExperimentsService().isEnabled(Feature::localization));
    EXPECT_FALSE(suite->dataForKey(storedKey));

    suite->set(storedKey, platform::Data(std::string_view(R"(["feature_localization",true])")));
    EXPECT_TRUE(ExperimentsService().isEnabled(Feature::localization));
}

TEST_F(ExperimentsTest, ReportsTheExperimentNameAsAUserProperty) {
    platform::services::AnalyticsSdk sdk;
    Analytics::reset();
    Analytics::addOutput(std::make_shared<AnalyticsSdkOutput>(&sdk));
    auto remote = std::make_shared<FakeRemoteConfig>();
    ExperimentsService service(remote);

    service.reportExperimentName();
    EXPECT_EQ(sdk.userProperties().at("Experiment name"), "no experiment");
    remote->strings["experiment_name"] = "blue_onboarding";
    service.reportExperimentName();
    EXPECT_EQ(sdk.userProperties().at("Experiment name"), "blue_onboarding");
    Analytics::reset();
}

TEST_F(ExperimentsTest, ConfigFromTheAnswerSkipsElementsThatDidNotDecode) {
    const auto response = platform::JSONDecoder{}.decode<GetFeatureFlagsResponse>(std::string_view(
        R"({"features": [{"feature_name": "a", "feature_value": true}, {"feature_name": 3}, {"feature_name": "b", "feature_value": false}],
            "backend_cohort_ids": ["c1"]})"));
    clock_->advance(5);
    const auto config = ExperimentsConfig::make(response, Experiments::ConfigLoadSource::signup);
    EXPECT_EQ(config.features, (std::map<std::string, bool>{{"a", true}, {"b", false}}));
    EXPECT_EQ(config.cohorts, std::vector<std::string>{"c1"});
    EXPECT_EQ(config.lastUpdate, platform::Date(platform::ManualClock::kDefaultNow + 5));
    EXPECT_EQ(config.analyticsInfo.source, Experiments::ConfigLoadSource::signup);
    EXPECT_FALSE(config.analyticsInfo.isLoadedEventSent);

    EXPECT_ANY_THROW(
        platform::JSONDecoder{}.decode<GetFeatureFlagsResponse>(std::string_view(R"({"features": []})")));
}

TEST_F(ExperimentsTest, StoredConfigIsKeptPerAnalyticsId) {
    ExperimentsConfigStorageFactory factory(root_ / "cache");
    auto first = factory.makeStorage("user/1");
    auto second = factory.makeStorage("user-2");
    ExperimentsConfig config;
    config.features = {{"flag", true}};
    config.cohorts = {"c"};
    config.lastUpdate = platform::Date(100);

    EXPECT_FALSE(first->load());
    first->save(config);
    EXPECT_EQ(first->load(), config);
    EXPECT_FALSE(second->load());

    // A damaged file reads as nothing stored.
    std::ofstream(static_cast<FileExperimentsConfigStorage&>(*first).filePath()) << "{\"features\":";
    EXPECT_FALSE(first->load());
    first->remove();
    EXPECT_FALSE(first->load());
}

}  // namespace
}  // namespace mirevan

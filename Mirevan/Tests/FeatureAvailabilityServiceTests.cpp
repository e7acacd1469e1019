#include <Mirevan/Services/RemoteConfig/FeatureAvailabilityService.h>
#include <Mirevan/Services/RemoteConfig/RemoteConfigAdapter.h>
#include <Mirevan/Services/RemoteConfig/RemoteConfigService.h>

#include <CoreTesting/TemporaryHome.h>
#include <KeyValueStorage/DevConfiguration.h>
#include <Runtime/ManualClock.h>
#include <Services/RemoteConfig.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace mirevan {
namespace {

using Language = FeatureAvailabilityService::Language;
using Experiment = ExperimentsService::ExperimentFeature;

// A sandbox for the developer configuration and a remote-configuration file.
class RemoteConfigTestBase : public ::testing::Test {
protected:
    void SetUp() override {
        remote_ = std::make_unique<platform::services::RemoteConfig>((root_ / "remote.json").string());
    }

    void writeRemote(const std::string& json) { std::ofstream(root_ / "remote.json") << json; }

    platform::ManualClockScope clock_;
    platform::TemporaryHome home_;
    std::filesystem::path root_ = home_.path();
    std::unique_ptr<platform::services::RemoteConfig> remote_;
};

using RemoteConfigServiceTest = RemoteConfigTestBase;

TEST_F(RemoteConfigServiceTest, StateAndValuesFollowTheFetchOutcome) {
    RemoteConfigService service(remote_.get());
    EXPECT_EQ(service.configState(), RemoteConfigService::ConfigState::loading);

    platform::blockingWait(service.fetch());
    EXPECT_EQ(service.configState(), RemoteConfigService::ConfigState::defaultValue);
    EXPECT_TRUE(service.currentValues().empty());
    EXPECT_EQ(remote_->lastMaxAge(), RemoteConfigService::kMaxAge);

    writeRemote(R"({"experiment_name": "", "avatar_3D_theme": "new_year", "fps_limit": 30})");
    DevStorage<bool>(std::string(DevConfiguration::Keys::remoteConfigForceReload), false).set(true);
    platform::blockingWait(service.fetch());
    EXPECT_EQ(remote_->lastMaxAge(), 0.0);
    EXPECT_EQ(service.configState(), RemoteConfigService::ConfigState::remote);
    EXPECT_EQ(service.currentValues().at("fps_limit"), "30");

    const auto& config = *service.config();
    EXPECT_EQ(config.stringValue(RemoteConfigAdapter::avatarThemeKey()), "new_year");
    EXPECT_FALSE(config.stringValue(RemoteConfigAdapter::experimentNameKey()));  // empty text
    EXPECT_EQ(config.numberValue("fps_limit"), 30.0);
    EXPECT_FALSE(config.numberValue("missing"));
}

TEST_F(RemoteConfigServiceTest, DefaultsCountAsTextButNotAsFetchedNumbersOrFlags) {
    remote_->setDefaults({{"limit", "5"}, {"on", "true"}});
    RemoteConfigAdapter config(remote_.get());
    EXPECT_EQ(config.stringValue("limit"), "5");
    EXPECT_FALSE(config.numberValue("limit"));
    EXPECT_FALSE(config.boolValue("on"));
}

class FeatureAvailabilityTest : public RemoteConfigTestBase {
protected:
    void SetUp() override {
        RemoteConfigTestBase::SetUp();
        experiments_ =
            std::make_shared<ExperimentsService>(std::make_shared<RemoteConfigAdapter>(remote_.get()));
    }

    std::shared_ptr<ExperimentsService> experiments_;
    Language language_ = Language::english;
};

TEST_F(FeatureAvailabilityTest, AnswersFromLanguageFlagsAndExperiments) {
    FeatureAvailabilityService service(experiments_, [this] { return language_; });

    // Flags are off by default and there is no session yet.
    EXPECT_FALSE(service.isAvailable(AppFeature::onboardingPersonalization));

    auto flags = std::make_shared<FeatureFlagsService>(
        nullptr, nullptr, std::nullopt, [](const MirevanFeatureFlag&) { return std::optional(true); });
    service.featureFlagsService = flags;
    EXPECT_TRUE(service.isAvailable(AppFeature::onboardingPersonalization));
    EXPECT_TRUE(service.isAvailable(AppFeature::onboardingDisclaimer));
    language_ = Language::japanese;
    EXPECT_FALSE(service.isAvailable(AppFeature::onboardingPersonalization));
    EXPECT_TRUE(service.isAvailable(AppFeature::onboardingDisclaimer));

    EXPECT_FALSE(service.isAvailable(AppFeature::localization));
    writeRemote(R"({"feature_localization": true})");
    remote_->fetch(0);
    remote_->activate();
    EXPECT_TRUE(service.isAvailable(AppFeature::localization));
    ExperimentsService::overrides().set({{"feature_localization", false}});
    EXPECT_FALSE(service.isAvailable(AppFeature::localization));
}

TEST_F(FeatureAvailabilityTest, DependenciesAreAskedInTurnAndCyclesEndUnavailable) {
    using Rule = FeatureAvailabilityService::Rule;
    const MirevanFeatureFlag promptsFlag{"prompts", false};
    std::map<AppFeature, Rule> rules{
        {AppFeature::prompts, Rule{{Language::english}, promptsFlag, std::nullopt, {}}},
        {AppFeature::promptsEnvironment,
         Rule{{Language::english}, std::nullopt, std::nullopt, {AppFeature::prompts}}},
        {AppFeature::advancedAI,
         Rule{{Language::english}, std::nullopt, std::nullopt, {AppFeature::advancedAIBlur}}},
        {AppFeature::advancedAIBlur,
         Rule{{Language::english}, std::nullopt, std::nullopt, {AppFeature::advancedAI}}},
    };
    FeatureAvailabilityService service(
        experiments_, [this] { return language_; }, rules);
    EXPECT_FALSE(service.isAvailable(AppFeature::promptsEnvironment));
    service.featureFlagsService = std::make_shared<FeatureFlagsService>(
        nullptr, nullptr, std::nullopt, [](const MirevanFeatureFlag&) { return std::optional(true); });
    EXPECT_TRUE(service.isAvailable(AppFeature::promptsEnvironment));
    EXPECT_FALSE(service.isAvailable(AppFeature::advancedAI));
    EXPECT_TRUE(service.isAvailable(AppFeature::voiceMessages));
}

}  // namespace
}  // namespace mirevan

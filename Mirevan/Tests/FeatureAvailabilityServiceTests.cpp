#include <Mirevan/Services/Language/LanguageService.h>
#include <Mirevan/Services/RemoteConfig/FeatureAvailabilityService.h>
#include <Mirevan/Services/RemoteConfig/RemoteConfigAdapter.h>
#include <Mirevan/Services/RemoteConfig/RemoteConfigService.h>
#include <Mirevan/Utilities/DefaultsStorage.h>

#include <CoreTesting/TemporaryHome.h>
#include <KeyValueStorage/DevConfiguration.h>
#include <Runtime/ManualClock.h>
#include <Services/RemoteConfig.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace mirevan {
namespace {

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
        language_ = std::make_shared<LanguageService>(Mirevan::DefaultsStorage::make());
    }

    // Flags as the server reports them this session.
    static std::shared_ptr<FeatureFlagsService> serverFlags(std::map<std::string, bool> values) {
        return std::make_shared<FeatureFlagsService>(
            nullptr, nullptr, std::nullopt, [values](const MirevanFeatureFlag& flag) -> std::optional<bool> {
                auto it = values.find(flag.featureName);
                return it == values.end() ? std::nullopt : std::optional(it->second);
            });
    }

    std::shared_ptr<ExperimentsService> experiments_;
    std::shared_ptr<LanguageService> language_;
};

TEST_F(FeatureAvailabilityTest, OnboardingFeaturesFollowTheirFlagAndLanguages) {
    FeatureAvailabilityService service(experiments_, language_);
    struct Case {
        AppFeature feature;
        const char* flag;
        bool inJapanese;
    };
    const Case cases[] = {
        {AppFeature::onboardingPersonalization, "ios_onboarding_personalization", false},
        {AppFeature::onboardingPersonalizationV2, "ios_onboarding_personalization-v2", false},
        {AppFeature::onboardingInterestsAblation, "onboarding_interest_screen_ablation", true},
        {AppFeature::onboardingDisclaimer, "ios_onboarding_disclaimer", true},
        {AppFeature::voiceCallRemoteASR, "ios_remote_speech_recognition_new", true},
        {AppFeature::eoqVoiceActivityDetector, "ios_eoq_voice_activity_detector", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flag);
        language_->setLanguage(Language::english);
        service.featureFlagsService = nullptr;
        EXPECT_FALSE(service.isAvailable(c.feature)) << "off by default";
        service.featureFlagsService = serverFlags({{c.flag, true}});
        EXPECT_TRUE(service.isAvailable(c.feature));
        language_->setLanguage(Language::japanese);
        EXPECT_EQ(service.isAvailable(c.feature), c.inJapanese);
        service.featureFlagsService = serverFlags({{c.flag, false}});
        EXPECT_FALSE(service.isAvailable(c.feature));
    }
}

TEST_F(FeatureAvailabilityTest, LocalizationFollowsItsExperiment) {
    FeatureAvailabilityService service(experiments_, language_);
    EXPECT_FALSE(service.isAvailable(AppFeature::localization));
    writeRemote(R"({"feature_localization": true})");
    remote_->fetch(0);
    remote_->activate();
    EXPECT_TRUE(service.isAvailable(AppFeature::localization));
    ExperimentsService::overrides().set({{Experiment::localization, false}});
    EXPECT_FALSE(service.isAvailable(AppFeature::localization));
}

// Every feature has a rule: none is available merely because nobody wrote one down. The others
// follow a flag of their own that the server must turn on.
TEST_F(FeatureAvailabilityTest, EveryFeatureHasARuleAndNoneIsOnWithoutTheServer) {
    FeatureAvailabilityService service(experiments_, language_);
    for (auto feature : allAppFeatures) {
        SCOPED_TRACE(static_cast<int>(feature));
        const auto& rules = FeatureAvailabilityService::defaultRules();
        ASSERT_TRUE(rules.contains(feature));
        EXPECT_FALSE(service.isAvailable(feature));
    }
    std::map<std::string, bool> everyFlag;
    for (const auto& flag : MirevanFeatureFlags::allFlags()) everyFlag[flag.featureName] = true;
    service.featureFlagsService = serverFlags(everyFlag);
    for (auto feature : {AppFeature::memory, AppFeature::advancedAI, AppFeature::voiceMessages,
                         AppFeature::quests, AppFeature::tavelPromo}) {
        EXPECT_TRUE(service.isAvailable(feature));
    }
    service.featureFlagsService = serverFlags({{"ios_memory", true}});
    EXPECT_TRUE(service.isMemoryAvailable());
    EXPECT_FALSE(service.isQuestsAvailable());
}

// The language is the one the user chose, as the next launch reads it back.
TEST_F(FeatureAvailabilityTest, TheLanguageIsTheStoredChoice) {
    language_->setLanguage(Language::japanese);
    FeatureAvailabilityService service(experiments_,
                                       std::make_shared<LanguageService>(Mirevan::DefaultsStorage::make()));
    service.featureFlagsService =
        serverFlags({{"ios_onboarding_personalization", true}, {"ios_onboarding_disclaimer", true}});
    EXPECT_FALSE(service.isAvailable(AppFeature::onboardingPersonalization));
    EXPECT_TRUE(service.isAvailable(AppFeature::onboardingDisclaimer));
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
    language_->setLanguage(Language::english);
    FeatureAvailabilityService service(experiments_, language_, rules);
    EXPECT_FALSE(service.isAvailable(AppFeature::promptsEnvironment));
    service.featureFlagsService = serverFlags({{"prompts", true}});
    EXPECT_TRUE(service.isAvailable(AppFeature::promptsEnvironment));
    EXPECT_FALSE(service.isAvailable(AppFeature::advancedAI));
    EXPECT_FALSE(service.isAvailable(AppFeature::voiceMessages)) << "not in this table";
}

// A what's-new story is shown when the place it leads to is open to the user.
TEST_F(FeatureAvailabilityTest, WhatsNewStoriesFollowTheFeatureTheyLeadTo) {
    using W = WhatsNewFeatureKind;
    FeatureAvailabilityService service(experiments_, language_);
    const std::pair<W, const char*> cases[] = {
        {W::storeItem, nullptr},
        {W::storeCategory, nullptr},
        {W::startMission, nullptr},
        {W::chat, nullptr},
        {W::mainScreen, nullptr},
        {W::missions, nullptr},
        {W::profile, nullptr},
        {W::reroll, nullptr},
        {W::settings, nullptr},
        {W::storefront, nullptr},
        {W::prompts, "ios_prompts"},
        {W::advancedAI, "ios_advanced_ai"},
        {W::ar, "ios_ar"},
        {W::arPhoto, "ios_ar"},
        {W::diary, "ios_diary_redesign"},
        {W::memory, "ios_memory"},
        {W::voiceCalls, "ios_voice_call"},
        {W::quests, "ios_quests"},
    };
    for (const auto& [kind, flag] : cases) {
        SCOPED_TRACE(static_cast<int>(kind));
        service.featureFlagsService = nullptr;
        EXPECT_EQ(service.isAvailable(kind), flag == nullptr);
        if (!flag) continue;
        service.featureFlagsService = serverFlags({{flag, true}});
        EXPECT_TRUE(service.isAvailable(kind));
    }
}

}  // namespace
}  // namespace mirevan

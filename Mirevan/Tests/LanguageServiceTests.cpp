#include <Mirevan/Services/Language/LanguageService.h>
#include <Mirevan/Utilities/DefaultsStorage.h>

#include <Analytics/Analytics.h>
#include <Analytics/AnalyticsSdkOutput.h>
#include <Core/Locale.h>
#include <CoreTesting/TemporaryHome.h>
#include <Experiments/ExperimentsService.h>
#include <KeyValueStorage/TypedDefaults.h>
#include <Reactive/Sink.h>
#include <Services/AnalyticsSdk.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mirevan {
namespace {

class LanguageServiceTest : public ::testing::Test {
protected:
    void SetUp() override { platform::Locale::setCurrent(platform::Locale("ja_US")); }
    void TearDown() override { platform::Locale::setCurrent(std::nullopt); }

    void store(const std::string& json) {
        defaults_->set(TypedDefaults::storedKey(LanguageService::selectedLanguageKey), platform::Data(json));
    }
    std::optional<std::string> stored() const {
        auto data = defaults_->dataForKey(TypedDefaults::storedKey(LanguageService::selectedLanguageKey));
        return data ? std::optional(data->toString()) : std::nullopt;
    }

    platform::TemporaryHome home_;
    std::shared_ptr<platform::UserDefaults> defaults_ = Mirevan::DefaultsStorage::make();
};

TEST_F(LanguageServiceTest, StartsFromTheStoredChoiceElseTheDeviceLanguage) {
    struct Case {
        const char* stored;  // nullptr: nothing stored
        Language expected;
        bool keptStored;
    };
    const Case cases[] = {
        {nullptr, Language::japanese, false},
        {R"({"english":{}})", Language::english, true},
        {R"({"japanese":{},"other":1})", Language::japanese, true},
        {R"({})", Language::japanese, false},
        {R"({"english":{},"japanese":{}})", Language::japanese, false},
        {R"({"english":1})", Language::japanese, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "nothing");
        defaults_->removeObject(TypedDefaults::storedKey(LanguageService::selectedLanguageKey));
        if (c.stored) store(c.stored);
        LanguageService service(defaults_);
        EXPECT_EQ(service.currentLanguage(), c.expected);
        EXPECT_EQ(stored().has_value(), c.keptStored) << "an unreadable choice is removed, none is written";
    }
}

TEST_F(LanguageServiceTest, SettingPublishesFirstThenStores) {
    LanguageService service(defaults_);
    std::vector<std::pair<Language, std::optional<std::string>>> seen;
    auto subscription = service.currentLanguageSubject |
                        platform::sink([&](Language language) { seen.emplace_back(language, stored()); });
    service.setLanguage(Language::english);
    service.setLanguage(Language::japanese);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[1].first, Language::english);
    EXPECT_EQ(seen[1].second, std::nullopt) << "subscribers run before the choice is stored";
    EXPECT_EQ(seen[2].first, Language::japanese);
    EXPECT_EQ(stored(), R"({"japanese":{}})");
    EXPECT_EQ(LanguageService(defaults_).currentLanguage(), Language::japanese);
}

TEST_F(LanguageServiceTest, LocaleIdentifierCarriesTheDeviceRegion) {
    EXPECT_EQ(LanguageService::localeIdentifier(Language::japanese), "ja_US");
    EXPECT_EQ(LanguageService::localeIdentifier(Language::english), "en_US");
    platform::Locale::setCurrent(platform::Locale("en"));
    EXPECT_EQ(LanguageService::localeIdentifier(Language::japanese), "ja");
    EXPECT_EQ(LanguageService::deviceLanguage(), Language::english);
}

TEST_F(LanguageServiceTest, SignOutSwitchesBackToEnglishOnlyWithoutTheSwitchExperiment) {
    ExperimentsService experiments;
    LanguageService service(defaults_);
    service.setLanguage(Language::japanese);
    ExperimentsService::overrides().set({{ExperimentsService::ExperimentFeature::localizationSwitch, true}});
    service.applyLocalizationSwitch(experiments);
    EXPECT_EQ(service.currentLanguage(), Language::japanese);
    ExperimentsService::overrides().set({{ExperimentsService::ExperimentFeature::localizationSwitch, false}});
    service.applyLocalizationSwitch(experiments);
    EXPECT_EQ(service.currentLanguage(), Language::english);
    EXPECT_EQ(stored(), R"({"english":{}})");
}

TEST_F(LanguageServiceTest, TheAnalyticsUserLocalizationFollowsTheLanguage) {
    platform::services::AnalyticsSdk sdk;
    Analytics::reset();
    Analytics::addOutput(std::make_shared<AnalyticsSdkOutput>(&sdk));
    LanguageService service(defaults_);
    {
        auto reporting = service.reportUserLocalization();
        EXPECT_EQ(sdk.userProperties().at("user localization"), "Japanese");
        service.setLanguage(Language::english);
        EXPECT_EQ(sdk.userProperties().at("user localization"), "English");
    }
    service.setLanguage(Language::japanese);
    EXPECT_EQ(sdk.userProperties().at("user localization"), "English") << "no longer reported";
    Analytics::reset();
}

}  // namespace
}  // namespace mirevan

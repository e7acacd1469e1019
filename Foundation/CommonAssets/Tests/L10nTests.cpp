#include <CommonAssets/Detail/LocalizedFormat.h>
#include <CommonAssets/L10n.h>
#include <CommonAssets/L10nKeys.h>
#include <CommonAssets/Strings.h>

#include <Core/Bundle.h>
#include <CoreTesting/TemporaryHome.h>
#include <LoggerTesting/RecordingLogHandler.h>

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

using namespace mirevan;
namespace fs = std::filesystem;

namespace {

// A bundle with an English and a Japanese table, as the translators deliver them.
class L10nFixture : public ::testing::Test {
protected:
    L10nFixture() {
        write("en.lproj", R"json({"app_common_back":"Back","app_common_save":"Save",
                              "app_settings_main_screen_version_build":"Version %1$@ (%2$@)"})json");
        write("ja.lproj", R"json({"app_common_back":"戻る",
                              "app_settings_main_screen_version_build":"(%2$@) バージョン %1$@",
                              "main_screen_your":"%@の","percent":"100%%"})json");
    }
    ~L10nFixture() override {
        L10n::setDefaultTextTransform(nullptr);
        platform::Locale::setCurrent(std::nullopt);
    }

    void write(const std::string& folder, const std::string& json) {
        fs::create_directories(home.path() / folder);
        std::ofstream(home.path() / folder / "Localizable.json") << json;
    }
    L10n language(std::optional<std::string> locale) const {
        return L10n(locale ? std::optional(platform::Locale(*locale)) : std::nullopt, bundle);
    }

    platform::TemporaryHome home;
    platform::Bundle bundle{home.path(), {}};
};

}  // namespace

TEST(L10nKeyListTests, AccessorNamesFollowTheRuleAndNoneCollide) {
    std::set<std::string_view> keys, accessors;
    for (const auto& key : l10nKeys()) {
        std::string expected;
        bool upper = false;
        for (char c : key.key) {
            if (c == '_') {
                upper = true;
                continue;
            }
            expected += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
            upper = false;
        }
        EXPECT_EQ(key.accessor, expected) << key.key;
        EXPECT_TRUE(keys.insert(key.key).second) << "listed twice: " << key.key;
        EXPECT_TRUE(accessors.insert(key.accessor).second) << "two keys make " << key.accessor;
    }
    EXPECT_TRUE(keys.contains("something_went_wrong"));
}

// A few texts from each area of the list, through their accessors and the shipped English table, so
// a mistyped text, a lost placeholder or an argument in the wrong place shows.
TEST(L10nKeyListTests, ShippedEnglishTextsWithTheirArguments) {
    L10n::update(platform::Locale("en"));
    const L10n& l = L10n::current();
    const std::vector<std::pair<std::string, std::string>> cases = {
        // settings, age gate, permissions
        {l.ageGateBlockAlertTitle(), "You're not old enough to use Mirevan"},
        {l.appRatingPopupAppRatingSuggestionDesc("App Store"),
         "Would you like to rate Mirevan on the App Store?"},
        {l.appSettingsMainScreenAvailabilityTime("9:00", "17:00"), "From 9:00 to 17:00"},
        {l.appSettingsDeleteAccountMessage1("Ann"),
         "Hi Ann, \nWe\u2019re sorry to hear you\u2019d like to delete your account."},
        {l.appSettingsMainScreenVersionBuild("1.2", 345), "Version 1.2 (345)"},
        {l.appSettingsPinFrequencySpecificationScreenFrequency5(), "After 5 Minutes"},
        {l.appSettingsPinFrequencySpecificationScreenFrequency10(), "After 10 minutes"},
        {l.voskEmailVerificationMessages0Header(), "Your email hasn\u2019t been verified"},
        // chat
        {l.chatScreenVoteReceivedOn("May 3", "10:15"), "Received on May 3 at 10:15"},
        {l.chatScreenChatScreenStyle(42), "42"},
        {l.chatScreenLvlUpWelcome(7), "Welcome to Level 7"},
        {l.chatAdvancedAiPopupBuyButtonOneMessageDescription(1), "Get 1 advanced message"},
        {l.chatScreenRewardCoinsOne(1), "You just received 1 coin"},
        {l.chatScreenPhraseReactionTitle("Eve"), "What do you think about Eve\u2019s phrase?"},
        {l.chatScreenAlertFeedbackDesc("Eve"),
         "Feedback helps Eve improve, so let them know when messages look good or don't make sense."},
        // AR, cart, daily rewards, currencies
        {l.cartScreenCartYouNeedExtra(30, "gems"), "You need 30 gems extra"},
        {l.dailyRewardScreenDailyRewardNStreakAlertAmt(100, 5), "100 coins & 5 gems"},
        {l.dailyRewardScreenDailyRewardNStreakAlertPlaceholderAnd(), "&"},
        {l.coachingScreenCoachingScreenStatuses(), "Have Fun/Learn/Relax"},
        // sign-in and sign-up
        {l.notificationsTrackingPermissionScreenDesc2("iOS"),
         "You can update your choice anytime in your iOS settings."},
        {l.onboardingSignUpOauthTerms("A", "B"), "By signing up, you agree to our A and B"},
        {l.onboardingSignUpOauthJapanPreview(), "\u65e5\u672c\u8a9e"},
        {l.onboardingWelcomeScreenLogIn(), "Log In"},
        {l.onboardingSignInLogIn(), "Log in"},
        // onboarding profile
        {l.onboardingDobAndPronounMonths1(), "January"},
        {l.onboardingDobAndPronounMonths10(), "October"},
        {l.onboardingUserInterestScreenAnimalsAndAwws(), "animals and awws"},
        {l.onboardingUserInterestScreenDiy(), "DIY"},
        {l.onboardingBodyTypesCalvesAndShins(), "Calves and shins"},
        {l.onboardingYourPronounsThey(), "They / Them"},
        {l.onboardingCustomizationFinishedScreenAppearanceValuesAgeO(), "Older"},
        {l.onboardingMirevanNameSetScreenMirevanCustomNote("Eve", "Eve"),
         "Make Eve stand out by customizing Eve's look, outfit, and personality. You'll be able to change "
         "your "
         "selection anytime."},
        // main screen, help, level-up
        {l.lvlUpWelcome(12), "Welcome to level 12"},
        {l.mainScreenMirevanNameAndRelType("Eve", "friend"), "Eve Your friend"},
        {l.mainScreenIntroductionBannersLearnMore(), "Learn more  "},
        {l.mainScreenIntroductionBannersPrivateTitle2(), "Fully private"},
        {l.voskNavigationPopupPromptsLibraryCategoryHeader(), "Ask {{ BOTNAME }} anything"},
        {l.voskNavigationPopupXpExplanation3Header(), "Your Mirevan is exhausted"},
        {l.voskNavigationPopupXpExplanation2Button(), "Got it"},
        // bot defaults, statuses, currency notices, wheel prizes
        {l.voskRelationshipStatusRomanticPrettyNameMirevanGenderNonBinary(), "Partner"},
        {l.voskRelationshipStatusSpousePrettyNameMirevanGenderMale(), "Husband"},
        {l.voskStoreVirtualCurrencyNotificationBothDescription(5, "coins", 1, "gem"),
         "You\u2019ve earned 5 coins and 1 gem!"},
        {l.voskWheelOfFortuneUiCoinsAndGemsTitle(1000, 5), "1000 coins & 5 gems"},
        {l.voskWheelOfFortuneUiAppearanceDesc("Eve", "Eve"),
         "Congratulations! You received a new look for Eve. Time to switch up Eve's style!"},
        {l.voskServicesFallbackDefault0(), "I see."},
        // quests, profile, wheel, toasts
        {l.questsCurrentStageSubtitle(2, 5), "Stage 2/5"},
        {l.questsGoalsCompletedSubtitle(3, 4), "3/4 goals completed"},
        {l.mirevanProfileChangeRelationshipOrganic(), "See how\nit goes"},
        {l.wheelOfFortuneWalletSpinForGems("|"), "Spin now for |"},
        {l.wheelOfFortuneSpinCount(), "Spin 1 of 1"},
        {l.mirevanNamePlaceholder(), "your Mirevan"},
        // dialog store and store front
        {l.storeDialogItemsInterestsPopupBoardGamesTitle(), "Board games"},
        {l.storeDialogItemsTraitsPopupPrice(50), "Buy for 50"},
        {l.storeMainScreenBannerTitle("Shoes"), "Shoes"},
        // the launch texts beside them
        {l.cancel(), "Cancel"},
    };
    for (const auto& [actual, expected] : cases) EXPECT_EQ(actual, expected);
    // The support address the deletion message names is a build setting, put in by the build.
    const std::string deletion = l.appSettingsDeleteAccountMessage("Ann");
    EXPECT_TRUE(deletion.starts_with("Hi Ann, We\u2019re sorry to hear")) << deletion;
    EXPECT_EQ(deletion.find("@SUPPORT_EMAIL@"), std::string::npos) << deletion;
    EXPECT_NE(deletion.find("support@"), std::string::npos) << deletion;
    L10n::update(std::nullopt);
}

TEST(L10nFormatTests, PlaceholdersTakeTheirArgumentsAndNothingElseIsRead) {
    struct Case {
        const char* text;
        std::vector<std::string> arguments;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"%@ and %@", {"a", "b"}, "a and b"},
        {"%2$@ before %1$@", {"a", "b"}, "b before a"},
        {"100%%", {}, "100%"},
        {"%@, %@ and %@", {"a"}, "a,  and "},  // a missing argument is nothing
        {"%3$@|%0$@|%1$@", {"a", "b"}, "||a"},
        {"%99999999999999999999$@", {"a"}, ""},
        {"%d %s %n %1$ %", {"a"}, "%d %s %n %1$ %"},  // no printf: the rest is literal
        {"no placeholder", {"extra"}, "no placeholder"},
        {"%@%", {"a"}, "a%"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(l10n_detail::formatLocalized(c.text, c.arguments), c.expected) << c.text;
}

TEST_F(L10nFixture, ALanguageReadsItsFolderAndAMissingKeyItsEnglishDefault) {
    const auto ja = language("ja_JP");
    EXPECT_EQ(ja.languageFolder(), home.path() / "ja.lproj");
    EXPECT_EQ(ja.appCommonBack(), "戻る");
    EXPECT_EQ(ja.appCommonSave(), "Save") << "not in the Japanese table: the English default";
    EXPECT_EQ(ja.appSettingsMainScreenVersionBuild("1.2", 1500), "(1500) バージョン 1.2");
    EXPECT_EQ(ja.mainScreenYour("Alex"), "Alexの");
    EXPECT_EQ(ja.tr("Localizable", "percent", {}, ""), "100%");

    const auto fr = language("fr_FR");
    EXPECT_EQ(fr.languageFolder(), home.path()) << "no French folder: the bundle itself";
    EXPECT_EQ(fr.appCommonBack(), "Back");
    EXPECT_EQ(language("en").mainScreenYour("Alex"), "Your") << "English has no place for the name";
}

TEST_F(L10nFixture, WithoutALocaleTheDevicesLanguageIsReadWhereTheBundleHasIt) {
    platform::Locale::setCurrent(platform::Locale("ja_JP"));
    EXPECT_EQ(language(std::nullopt).appCommonBack(), "戻る");
    platform::Locale::setCurrent(platform::Locale("de_DE"));
    EXPECT_EQ(language(std::nullopt).appCommonBack(), "Back");
}

TEST_F(L10nFixture, DefaultsPassTheTransformAndAnEmptyDefaultGivesTheKey) {
    L10n::setDefaultTextTransform([](std::string_view text) { return "#" + std::string(text) + "#"; });
    const auto ja = language("ja");
    EXPECT_EQ(ja.appCommonSave(), "#Save#");
    EXPECT_EQ(ja.appCommonBack(), "戻る") << "a text from the table is never marked";
    L10n::setDefaultTextTransform(nullptr);
    EXPECT_EQ(ja.tr("Localizable", "no_such_key", {}, ""), "no_such_key");
    EXPECT_EQ(ja.tr("Other", "no_such_key", {}, "Fallback %@"), "Fallback ");
}

TEST_F(L10nFixture, AMalformedTableIsLoggedAndReadAsEmpty) {
    for (const char* json : {"{\"app_common_back\": ", "[\"Back\"]",
                             "{\"app_common_back\": 7, \"app_common_save\": \"Sichern\"}"}) {
        SCOPED_TRACE(json);
        platform::TemporaryHome other;
        fs::create_directories(other.path() / "de.lproj");
        std::ofstream(other.path() / "de.lproj" / "Localizable.json") << json;
        mirevan::testing::ScopedLogRecording recording;
        const L10n de(platform::Locale("de"), platform::Bundle(other.path(), {}));
        EXPECT_EQ(de.appCommonBack(), "Back");
        EXPECT_EQ(recording->lines(LogLevelFlag::error).size(), 1u);
    }
}

TEST_F(L10nFixture, ReplacingCurrentChangesLaterLookupsButNotAKeptInstance) {
    L10n::setCurrent(std::make_shared<const L10n>(platform::Locale("ja"), bundle));
    const L10n& kept = L10n::current();
    L10n::setCurrent(std::make_shared<const L10n>(platform::Locale("en"), bundle));
    EXPECT_EQ(kept.appCommonBack(), "戻る");
    EXPECT_EQ(L10n::current().appCommonBack(), "Back");
    L10n::update(std::nullopt);
}

TEST(L10nBaseLocaleTests, EnglishWithTheDevicesRegion) {
    platform::Locale::setCurrent(platform::Locale("de_DE"));
    EXPECT_EQ(L10n::baseLocale().identifier(), "en_DE");
    platform::Locale::setCurrent(platform::Locale("ja"));
    EXPECT_EQ(L10n::baseLocale().identifier(), "en");
    platform::Locale::setCurrent(std::nullopt);
}

TEST(StringsTests, TextsByAccessorNameFromTheShippedEnglishTable) {
    L10n::update(platform::Locale("en"));
    EXPECT_EQ(Strings::somethingWentWrong(), "Something went wrong");
    EXPECT_EQ(Strings::localized("appCommonBack"), "Back");
    mirevan::testing::ScopedLogRecording recording;
    EXPECT_EQ(Strings::localized("appSettingsMainScreenVersion"), "appSettingsMainScreenVersion")
        << "an accessor with arguments is not reached by name";
    EXPECT_EQ(recording->lines(LogLevelFlag::error).size(), 1u);
    L10n::update(std::nullopt);
}

TEST_F(L10nFixture, AProvidersTextsComeFromItsOwnBundleUnformatted) {
    struct Provided {
        static const platform::Bundle& bundle() {
            static const platform::Bundle own(fs::temp_directory_path() / "no-such-bundle", {});
            return own;
        }
    };
    EXPECT_EQ(LocalizedStringsProvider<Provided>::localized("a_key"), "a_key");
    platform::Locale::setCurrent(platform::Locale("ja_JP"));
    EXPECT_EQ(localizedString(bundle, "percent"), "100%%");
    EXPECT_EQ(localizedString(bundle, "missing"), "missing");
}

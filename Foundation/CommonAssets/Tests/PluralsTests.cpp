#include <CommonAssets/L10n.h>
#include <CommonAssets/Plurals.h>

#include <Core/Bundle.h>
#include <CoreTesting/TemporaryHome.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace mirevan;

namespace {

TEST(PluralsTests, CategoryFollowsTheLanguagesRules) {
    using P = PluralCategory;
    const struct {
        const char* locale;
        double count;
        PluralCategory expected;
    } cases[] = {
        {"en", 1, P::one},   {"en", 0, P::other}, {"en", 2, P::other},         {"en_US", 1.5, P::other},
        {"ru", 1, P::one},   {"ru", 3, P::few},   {"ru", 5, P::many},          {"ru", 21, P::one},
        {"pl", 22, P::few},  {"ar", 0, P::zero},  {"ar", 2, P::two},           {"ar", 11, P::many},
        {"ja", 1, P::other}, {"fr", 0, P::one},   {"xx_unknown", 1, P::other},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pluralCategoryName(pluralCategory(c.count, platform::Locale(c.locale))),
                  pluralCategoryName(c.expected))
            << c.locale << " " << c.count;
    }
}

TEST(PluralsTests, CurrentLanguageDecides) {
    L10n::update(platform::Locale("ru"));
    EXPECT_EQ(pluralCategory(3), PluralCategory::few);
    L10n::update(platform::Locale("en"));
    EXPECT_EQ(pluralCategory(3), PluralCategory::other);
    EXPECT_EQ(pluralCategory(1), PluralCategory::one);
    L10n::update(std::nullopt);

    // Without a locale of its own, an instance counts in the language of the folder it reads.
    platform::TemporaryHome home;
    for (const char* folder : {"en.lproj", "ru.lproj"}) {
        std::filesystem::create_directories(home.path() / folder);
        std::ofstream(home.path() / folder / "Localizable.json") << "{}";
    }
    platform::Locale::setCurrent(platform::Locale("ru_RU"));
    const L10n russian(std::nullopt, platform::Bundle{home.path(), {}});
    EXPECT_EQ(russian.languageFolder().filename(), "ru.lproj");
    EXPECT_EQ(pluralCategory(5, russian), PluralCategory::many);
    platform::Locale::setCurrent(std::nullopt);
}

}  // namespace

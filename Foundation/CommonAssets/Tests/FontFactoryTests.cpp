#include <CommonAssets/Bundle+CommonAssets.h>
#include <CommonAssets/FontFactory.h>
#include <CoreTesting/TemporaryHome.h>
#include <Graphics/TextLayout.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace mirevan;
using platform::gfx::Font;
using platform::gfx::FontWeight;
namespace fs = std::filesystem;

namespace {

const fs::path kInstalledFace = "/usr/share/fonts/truetype/liberation2/LiberationMono-Regular.ttf";

// A bundle of test faces. Registered files must stay readable for the rest of the run, so the folder
// lives until exit.
const platform::Bundle& fixtureBundle() {
    static const platform::TemporaryHome folder;
    static const platform::Bundle bundle = [] {
        fs::copy_file(kInstalledFace, folder.path() / "FactoryTestFace.otf");
        return platform::Bundle(folder.path(), {});
    }();
    return bundle;
}

// Hands out the fixture bundle and counts how often it was asked for.
struct CountingBundle {
    int requests = 0;
    std::function<const platform::Bundle&()> source() {
        return [this]() -> const platform::Bundle& {
            ++requests;
            return fixtureBundle();
        };
    }
};

double width(const char* text, Font font) {
    platform::gfx::TextLayoutOptions options;
    options.font = font;
    return platform::gfx::TextLayout(text, options).size().width;
}

}  // namespace

TEST(FontFactoryTests, TheFirstRequestRegistersTheFileAndLaterOnesOnlyLookItUp) {
    CountingBundle bundle;
    ASSERT_FALSE(Font::named("FactoryTestFace", 14));

    Font first = FontFactory::font("FactoryTestFace", 14, bundle.source());
    EXPECT_EQ(first, (Font{"Liberation Mono", 14, FontWeight::regular, false}));
    EXPECT_EQ(bundle.requests, 1);

    Font second = FontFactory::font("FactoryTestFace", 31.5, bundle.source());
    EXPECT_EQ(second, (Font{"Liberation Mono", 31.5, FontWeight::regular, false}));
    EXPECT_EQ(bundle.requests, 1);
}

TEST(FontFactoryTests, AFaceTheSystemKnowsIsUsedWithoutRegistration) {
    CountingBundle bundle;
    EXPECT_EQ(FontFactory::font("DejaVuSerif-Bold", 12, bundle.source()),
              (Font{"DejaVu Serif", 12, FontWeight::bold, false}));
    EXPECT_EQ(bundle.requests, 0);
}

TEST(FontFactoryTests, FontTypesAreBuiltFromTheirExactRawValuesOnly) {
    using FontFactory::FontType;
    for (auto [type, raw] : {std::pair{FontType::panagram, "PPPangramSansRounded-Bold"},
                             std::pair{FontType::moderat, "Moderat-Regular"},
                             std::pair{FontType::moderatMedium, "Moderat-Medium"}}) {
        EXPECT_EQ(FontFactory::rawValue(type), raw);
        EXPECT_EQ(FontFactory::fontType(raw), type) << raw;
    }
    for (const char* other : {"Moderat-Bold", "moderat-regular", "PPPANGRAMSANSROUNDED-BOLD", "panagram", "",
                              "Moderat-Medium.otf", " Moderat-Regular"})
        EXPECT_EQ(FontFactory::fontType(other), std::nullopt) << other;
}

TEST(FontFactoryTests, TheAppFacesComeFromTheBundleAndAreDrawn) {
    using FontFactory::FontType;
    struct Case {
        FontType type;
        Font expected;
    };
    for (const auto& [type, expected] :
         {Case{FontType::panagram, {"Quicksand", 14, FontWeight::bold, false}},
          Case{FontType::moderat, {"Inter", 14, FontWeight::regular, false}},
          Case{FontType::moderatMedium, {"Inter", 14, FontWeight::medium, false}}}) {
        std::string_view raw = FontFactory::rawValue(type);
        EXPECT_TRUE(commonAssets().url(raw, "otf")) << raw;
        EXPECT_EQ(FontFactory::font(type, 14), expected) << raw;
        EXPECT_EQ(Font::named(raw, 14), expected) << raw;
    }

    const char* title = "Tell me about your day";
    double appWidth = width(title, FontFactory::font(FontType::panagram, 14));
    EXPECT_GT(appWidth, 50);
    EXPECT_GT(std::abs(appWidth - width(title, Font::system(14, FontWeight::bold))), 1);
    double regularWidth = width(title, FontFactory::font(FontType::moderat, 14));
    EXPECT_GT(std::abs(regularWidth - width(title, Font::system(14))), 1);
    EXPECT_GT(width(title, FontFactory::font(FontType::moderatMedium, 14)),
              regularWidth);  // the heavier face is drawn
}

TEST(FontFactoryTests, AFileTheBundleLacksOrThatIsNoFontStopsTheProgram) {
    // The folder is made before the death tests fork and removed by this process afterwards.
    platform::TemporaryHome folder;
    fs::copy_file(kInstalledFace, folder.path() / "Face.otf");
    std::ofstream(folder.path() / "NotAFont.otf") << "not a font";
    platform::Bundle bundle(folder.path(), {});
    EXPECT_DEATH(FontFactory::registerFont(bundle, "Missing", "otf"),
                 "Couldn't create font from filename: Missing with extension otf");
    EXPECT_DEATH(FontFactory::registerFont(bundle, "NotAFont", "otf"),
                 "Couldn't create font from filename: NotAFont with extension otf");
    EXPECT_DEATH(FontFactory::registerFont(bundle, "Face", "ttf"),
                 "Couldn't create font from filename: Face with extension ttf");
    EXPECT_DEATH(FontFactory::registerFont(bundle, "../Face", "otf"),
                 "Couldn't create font from filename: ../Face with extension otf");
}

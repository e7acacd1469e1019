#include <Graphics/Font.h>
#include <Graphics/FontFile.h>
#include <Graphics/FontManager.h>
#include <Graphics/TextLayout.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

using namespace platform::gfx;
namespace fs = std::filesystem;

namespace {

// Installed by tools/apt/graphics.txt; no other test draws with this family.
const fs::path kInstalledFace = "/usr/share/fonts/truetype/liberation2/LiberationMono-Regular.ttf";

// Registered files must stay readable for the rest of the run, so the folder lives until exit.
const fs::path& fixtureFolder() {
    static const fs::path folder = [] {
        std::string pattern = (fs::temp_directory_path() / "mirevan-fonts-XXXXXX").string();
        return fs::path(::mkdtemp(pattern.data()));
    }();
    // Registered after `folder` is made, so it runs before `folder` is destroyed.
    static const bool removedAtExit = (std::atexit([] {
                                           std::error_code ec;
                                           fs::remove_all(folder, ec);
                                       }),
                                       true);
    (void)removedAtExit;
    return folder;
}

// A copy of the installed face renamed to a family the system does not know: "Mirevan Fixture",
// PostScript name "MirevanFixture" (same lengths, so the name table needs no other change).
fs::path unknownFace(const std::string& fileName) {
    std::ifstream in(kInstalledFace, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto utf16 = [](std::string_view ascii) {
        std::string out;
        for (char c : ascii) out.append({'\0', c});
        return out;
    };
    auto replaceAll = [&](const std::string& from, const std::string& to) {
        for (auto at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at + to.size()))
            bytes.replace(at, from.size(), to);
    };
    for (auto [from, to] :
         {std::pair{"Liberation Mono", "Mirevan Fixture"}, std::pair{"LiberationMono", "MirevanFixture"}}) {
        replaceAll(from, to);
        replaceAll(utf16(from), utf16(to));
    }
    fs::path file = fixtureFolder() / fileName;
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
}

}  // namespace

TEST(FontRegistrationTests, InstalledFacesAreFoundByTheirExactPostScriptName) {
    auto regular = Font::named("DejaVuSans", 15);
    ASSERT_TRUE(regular);
    EXPECT_EQ(*regular, (Font{"DejaVu Sans", 15, FontWeight::regular, false}));
    auto bold = Font::named("DejaVuSans-BoldOblique", 9);
    ASSERT_TRUE(bold);
    EXPECT_EQ(*bold, (Font{"DejaVu Sans", 9, FontWeight::bold, true}));

    for (const char* unknown : {"", "dejavusans", "DejaVu Sans", "DejaVuSans-Black", "NoSuchFace"})
        EXPECT_FALSE(Font::named(unknown, 15)) << unknown;
}

TEST(FontRegistrationTests, OnlyFontFilesLoad) {
    auto file = FontFile::load(kInstalledFace);
    ASSERT_TRUE(file);
    ASSERT_EQ(file->faces().size(), 1u);
    EXPECT_EQ(file->faces()[0].postScriptName, "LiberationMono");
    EXPECT_EQ(file->faces()[0].family, "Liberation Mono");

    fs::path text = fixtureFolder() / "NotAFont.otf";
    std::ofstream(text) << "not a font";
    EXPECT_FALSE(FontFile::load(text));
    EXPECT_FALSE(FontFile::load(fixtureFolder() / "Missing.otf"));
    EXPECT_FALSE(FontFile::load(fixtureFolder()));
}

TEST(FontRegistrationTests, ARegisteredFileIsFoundByNameAndDrawnOnEveryThread) {
    auto file = FontFile::load(unknownFace("ShippedFace-Regular.otf"));
    ASSERT_TRUE(file);
    ASSERT_EQ(file->faces().size(), 1u);
    EXPECT_EQ(file->faces()[0].postScriptName, "MirevanFixture");
    EXPECT_FALSE(Font::named("MirevanFixture", 12));
    EXPECT_FALSE(Font::named("ShippedFace-Regular", 12));

    // Text laid out with the family before it exists falls back to the default, proportional face;
    // a thread that did so keeps its font map, which must learn of the registration.
    TextLayoutOptions options;
    options.font = Font{"Mirevan Fixture", 12};
    auto isMonospaced = [&] {
        return TextLayout("iiii", options).size().width == TextLayout("MMMM", options).size().width;
    };
    ASSERT_FALSE(isMonospaced());
    bool otherThreadBefore = true, otherThreadAfter = false;
    std::promise<void> laidOut, registered;
    std::thread other([&, registeredFuture = registered.get_future()]() mutable {
        otherThreadBefore = isMonospaced();
        laidOut.set_value();
        registeredFuture.wait();
        otherThreadAfter = isMonospaced();
    });

    laidOut.get_future().wait();
    EXPECT_EQ(FontManager::registerFont(*file), FontRegistrationResult::registered);
    registered.set_value();
    other.join();
    EXPECT_FALSE(otherThreadBefore);
    EXPECT_TRUE(otherThreadAfter);
    EXPECT_TRUE(isMonospaced());

    Font expected{"Mirevan Fixture", 12, FontWeight::regular, false};
    EXPECT_EQ(Font::named("MirevanFixture", 12), expected);
    EXPECT_EQ(Font::named("ShippedFace-Regular", 12), expected);
    EXPECT_EQ(FontManager::registerFont(*file), FontRegistrationResult::alreadyRegistered);
    EXPECT_EQ(Font::named("ShippedFace-Regular", 30), expected.withSize(30));
}

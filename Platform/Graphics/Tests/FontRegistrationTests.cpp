#include <Graphics/Font.h>
#include <Graphics/FontFile.h>
#include <Graphics/FontManager.h>
#include <Graphics/TextLayout.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace platform::gfx;
namespace fs = std::filesystem;

namespace {

// Installed by tools/apt/graphics.txt; no other test draws with this family.
const fs::path kInstalledFace = "/usr/share/fonts/truetype/liberation2/LiberationMono-Regular.ttf";

// Registered files must stay readable for the rest of the run, so the folder lives until exit.
const fs::path& fixtureFolder() {
  static const fs::path folder = [] {
    std::string pattern = (fs::temp_directory_path() / "mirevan-fonts-XXXXXX").string();
    fs::path made = ::mkdtemp(pattern.data());
    std::atexit([] { std::error_code ec; fs::remove_all(fixtureFolder(), ec); });
    return made;
  }();
  return folder;
}

fs::path copyOfInstalledFace(const std::string& fileName) {
  fs::path copy = fixtureFolder() / fileName;
  fs::copy_file(kInstalledFace, copy, fs::copy_options::overwrite_existing);
  return copy;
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

TEST(FontRegistrationTests, ARegisteredFileIsFoundByItsBaseNameAndRegistersOnce) {
  auto file = FontFile::load(copyOfInstalledFace("ShippedFace-Regular.otf"));
  ASSERT_TRUE(file);
  EXPECT_FALSE(Font::named("ShippedFace-Regular", 12));

  EXPECT_EQ(FontManager::registerFont(*file), FontRegistrationResult::registered);
  auto font = Font::named("ShippedFace-Regular", 12);
  ASSERT_TRUE(font);
  EXPECT_EQ(*font, (Font{"Liberation Mono", 12, FontWeight::regular, false}));

  EXPECT_EQ(FontManager::registerFont(*file), FontRegistrationResult::alreadyRegistered);
  EXPECT_TRUE(Font::named("ShippedFace-Regular", 30));

  // Text laid out with the face is monospaced, unlike the default face.
  TextLayoutOptions options;
  options.font = *font;
  EXPECT_DOUBLE_EQ(TextLayout("iiii", options).size().width, TextLayout("MMMM", options).size().width);
  options.font = Font::system(12);
  EXPECT_LT(TextLayout("iiii", options).size().width, TextLayout("MMMM", options).size().width);
}

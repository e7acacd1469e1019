#include <CommonAssets/Bundle+CommonAssets.h>
#include <CommonAssets/Images.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

using namespace mirevan;

namespace {

// The list the build draws the images from (a setting of the test build).
constexpr const char* kCommonAssetsArtList = COMMON_ASSETS_ART_LIST;

// The image a bundle resource names, loaded the way a screen that draws it loads it.
std::optional<platform::gfx::Image> load(const Resource& resource) {
    const auto& file = std::get<Resource::BundleFile>(resource.source());
    return platform::ui::imageNamed(file.name, file.bundle.get());
}

}  // namespace

TEST(ImagesTests, EveryListedImageLoadsFromTheBundleAtItsSize) {
    std::ifstream list(kCommonAssetsArtList);
    ASSERT_TRUE(list) << kCommonAssetsArtList;
    std::string line;
    int images = 0;
    while (std::getline(list, line)) {
        if (line.empty() || line.front() == '#') continue;
        std::istringstream fields(line);
        std::string name, kind;
        double width = 0, height = 0;
        fields >> name >> kind >> width >> height;
        const auto image = platform::ui::UIImage::named(name, commonAssets());
        ASSERT_TRUE(image) << name;
        EXPECT_EQ(image->size(), (platform::gfx::Size{width, height})) << name;
        EXPECT_EQ(image->image().scale(), 2) << name;
        ++images;
    }
    EXPECT_GT(images, 0);
}

TEST(ImagesTests, TheAccessorsReachTheirImages) {
    EXPECT_EQ(Images::scrollBottomIcon().size(), (platform::gfx::Size{24, 24}));
    EXPECT_FALSE(Images::chevronRight().image().isNull());
    EXPECT_FALSE(Images::arrowUpRight().image().isNull());
    for (const Resource& resource :
         {Images::chevronLeft(), Images::chevronLeftSmall(), Images::shareImageIcon()}) {
        EXPECT_EQ(&std::get<Resource::BundleFile>(resource.source()).bundle.get(), &commonAssets());
        EXPECT_TRUE(load(resource)) << std::get<Resource::BundleFile>(resource.source()).name;
    }
    // A glyph is drawn, not left blank: its middle column crosses the stroke.
    const auto chevronImage = Images::chevronRight();
    const auto& chevron = chevronImage.image();
    bool inked = false;
    for (int y = 0; y < chevron.pixelHeight(); ++y)
        inked |= chevron.pixel(chevron.pixelWidth() / 2, y).a > 0.5;
    EXPECT_TRUE(inked);
}

TEST(ImagesTests, ANameTheBundleLacksIsNoImage) {
    EXPECT_FALSE(platform::ui::UIImage::named("no_such_image", commonAssets()));
    EXPECT_TRUE(platform::ui::Image::named("no_such_image", commonAssets()).image().isNull());
}

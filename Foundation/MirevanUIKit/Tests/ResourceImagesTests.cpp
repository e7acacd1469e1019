#include <MirevanUIKit/ResourceImages.h>

#include <CoreTesting/TemporaryHome.h>

#include <gtest/gtest.h>

#include <fstream>

namespace mirevan {
namespace {

TEST(ResourceImagesTest, AFileNameNamesTheResourceByItsLastDot) {
    platform::TemporaryHome home;
    for (const char* name : {"clip.mp4", "cover_image.jpg", "a.b.c"})
        std::ofstream(home.path() / name) << "x";
    platform::Bundle bundle(home.path(), {});
    struct Case {
        const char* fileName;
        bool found;
    };
    for (auto c : {Case{"clip.mp4", true}, Case{"cover_image.jpg", true}, Case{"a.b.c", true},
                   Case{"clip", false}, Case{"", false}, Case{"missing.mp4", false}}) {
        auto url = urlForFileName(bundle, c.fileName);
        EXPECT_EQ(url.has_value(), c.found) << c.fileName;
        if (url) {
            EXPECT_EQ(url->lastPathComponent(), c.fileName);
        }
    }
}

TEST(ResourceImagesTest, BytesThatAreNoImageGiveNoneAndAnEmptyView) {
    auto junk = Resource::data(platform::Data(std::string_view("not an image")));
    EXPECT_FALSE(uiImage(junk).has_value());
    EXPECT_FALSE(uiImage(Resource::path("/nonexistent/picture.png")).has_value());
    EXPECT_NO_THROW(image(junk));  // an empty image
}

}  // namespace
}  // namespace mirevan

#include <CommonTypes/Resource.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace mirevan {
namespace {

TEST(ResourceTest, UrlsBySource) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("mirevan-resource-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "voice.model.bin").close();
    const platform::Bundle bundle(folder, {});

    const auto path = Resource::path("/tmp/a.png").url();
    ASSERT_TRUE(path);
    EXPECT_TRUE(path->isFileURL());
    EXPECT_EQ(path->path(), "/tmp/a.png");
    EXPECT_EQ(Resource::bundle("voice.model.bin", bundle).url()->filePath(), folder / "voice.model.bin");
    EXPECT_EQ(Resource::bundle("voice.model", bundle).url(), std::nullopt);
    EXPECT_EQ(Resource::data(platform::Data("abc")).url(), std::nullopt);
    std::filesystem::remove_all(folder);
}

TEST(ResourceTest, EqualityBySourceAndPayload) {
    const platform::Bundle first("/res", {});
    const platform::Bundle second("/res", {});
    EXPECT_EQ(Resource::bundle("a.png", first), Resource::bundle("a.png", first));
    EXPECT_NE(Resource::bundle("a.png", first), Resource::bundle("a.png", second));
    EXPECT_NE(Resource::path("/res/a.png"), Resource::bundle("a.png", first));
    EXPECT_EQ(Resource::data(platform::Data("ab")), Resource::data(platform::Data("ab")));
    EXPECT_NE(Resource::data(platform::Data("ab")), Resource::data(platform::Data("abc")));
}

}  // namespace
}  // namespace mirevan

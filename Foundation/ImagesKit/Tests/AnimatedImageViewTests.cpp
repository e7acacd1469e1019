#include <ImagesKit/AnimatedImage.h>
#include <ImagesKit/AnimatedImageFactory.h>
#include <ImagesKit/AnimatedImageView.h>

#include <Core/Bundle.h>
#include <CoreTesting/TemporaryHome.h>
#include <Runtime/ManualClock.h>
#include <Runtime/RunLoop.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <thread>

using namespace mirevan;
using platform::Data;
using platform::gfx::Image;

namespace {

// The backend's public fixtures: a 16 × 16 animated WebP of three frames, a 16 × 16 GIF of two.
std::filesystem::path fixture(const std::string& name) {
    return std::filesystem::path(MIREVAN_PUBLIC_FILES_DIR) / name;
}
Data bytesOf(const std::string& name) {
    std::ifstream in(fixture(name), std::ios::binary);
    return Data(
        std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}

struct AnimatedImageViewTests : ::testing::Test {
    bool waitFor(const std::function<bool()>& done) { return platform::RunLoop::main()->runUntil(done, 10); }

    platform::ManualClockScope clock;
    std::shared_ptr<AnimatedImageView> view =
        std::make_shared<AnimatedImageView>(platform::gfx::Rect{0, 0, 32, 32});
};

}  // namespace

TEST_F(AnimatedImageViewTests, AStateSetBeforeTheImageArrivesStartsItAndAbsentClears) {
    view->setState(AnimationState::playing);
    view->setImageSource(Resource::path(fixture("spinner.webp")));
    ASSERT_TRUE(waitFor([&] { return view->content().animatedImage().has_value(); }));
    EXPECT_EQ(view->content().animatedImage()->frames.size(), 3u);
    EXPECT_TRUE(view->content().isAnimating());
    view->setState(AnimationState::pause);
    EXPECT_FALSE(view->content().isAnimating());

    view->setImageSource(std::nullopt);
    EXPECT_FALSE(view->content().image());
    EXPECT_FALSE(view->content().animatedImage());
}

TEST_F(AnimatedImageViewTests, TheSameSourceAgainStartsNoLoad) {
    view->setImageSource(Resource::data(bytesOf("blink.gif")));
    ASSERT_TRUE(waitFor([&] { return view->content().animatedImage().has_value(); }));
    view->content().setAnimatedImage(std::nullopt);  // a reload would bring the image back
    view->setImageSource(Resource::data(bytesOf("blink.gif")));
    platform::RunLoop::main()->runUntil([] { return false; }, 0.2);
    EXPECT_FALSE(view->content().animatedImage());
}

// Sources set in quick succession showed whichever load ended last, so an earlier, slower source
// replaced the image of the newer one.
TEST_F(AnimatedImageViewTests, AnEarlierSourcesLateLoadNeverReplacesTheNewerImage) {
    platform::TemporaryHome home;
    const auto pipe = home.path() / "slow.webp";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    view->setImageSource(Resource::path(pipe));  // its decode waits until the pipe is written
    view->setImageSource(Resource::data(bytesOf("blink.gif")));
    ASSERT_TRUE(waitFor([&] { return view->content().animatedImage().has_value(); }));
    EXPECT_EQ(view->content().animatedImage()->frames.size(), 2u);

    std::thread writer([&] {
        std::ofstream out(pipe, std::ios::binary);
        const auto bytes = bytesOf("spinner.webp");
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    });
    writer.join();
    platform::RunLoop::main()->runUntil([] { return false; }, 0.3);
    EXPECT_EQ(view->content().animatedImage()->frames.size(), 2u);
}

TEST_F(AnimatedImageViewTests, UnreadableSourcesGiveNoImageAndTheContainerHasNoIntrinsicSize) {
    view->setImageSource(Resource::data(Data("not an image")));
    platform::RunLoop::main()->runUntil([] { return false; }, 0.2);
    EXPECT_FALSE(view->content().image());
    EXPECT_EQ(view->intrinsicContentSize().width, platform::ui::UIView::kNoIntrinsicMetric);
    view->preserveIntrinsicContentSize = true;
    view->setImageSource(Resource::path(fixture("blink.gif")));
    ASSERT_TRUE(waitFor([&] { return view->content().image().has_value(); }));
    EXPECT_EQ(view->intrinsicContentSize(), (platform::gfx::Size{16, 16}));

    const platform::Bundle& bundle = platform::Bundle::main();
    EXPECT_EQ(webpResource("coin", bundle), Resource::bundle("coin.webp", bundle));
}

#include <ImagesKit/VectorAnimationView.h>

#include <Runtime/ManualClock.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using namespace mirevan;
using platform::media::LottieLoopMode;

namespace {

std::filesystem::path logo() {
    return std::filesystem::path(MIREVAN_MEDIA_FIXTURES_DIR) / "mirevan_logo_anim.json";
}

struct VectorAnimationViewTests : ::testing::Test {
    VectorAnimationView description{
        Resource::path(logo()), AnimationState::stop, LottieLoopMode::loop, ContentMode::fit, true, nullptr};
    std::shared_ptr<VectorAnimationView::Container> view = description.makeView();
    platform::ManualClockScope clock;
};

}  // namespace

TEST_F(VectorAnimationViewTests, StateChangesReachThePlayerWithoutReloading) {
    description.update(*view);
    const auto installed = view->content().animation();
    ASSERT_TRUE(installed);
    EXPECT_EQ(view->coordinator.animationState, AnimationState::stop);  // applied though nothing played

    description.state = AnimationState::playing;
    description.update(*view);
    EXPECT_TRUE(view->content().isAnimationPlaying());
    clock->advance(0.5);
    const double progress = view->content().currentProgress();
    EXPECT_GT(progress, 0);

    description.update(*view);  // the same source and state: the play goes on where it is
    EXPECT_EQ(view->content().animation(), installed);
    EXPECT_DOUBLE_EQ(view->content().currentProgress(), progress);

    description.state = AnimationState::pause;
    description.update(*view);
    EXPECT_FALSE(view->content().isAnimationPlaying());
    EXPECT_EQ(view->content().animation(), installed);
    EXPECT_DOUBLE_EQ(view->content().currentProgress(), progress);
}

TEST_F(VectorAnimationViewTests, ANewSourceReappliesTheStateAndBadBytesInstallNothing) {
    description.state = AnimationState::playing;
    description.update(*view);
    std::ifstream in(logo(), std::ios::binary);
    const std::string json{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    description.animationSource = Resource::data(platform::Data(json));
    description.update(*view);
    EXPECT_TRUE(view->content().animation());
    EXPECT_TRUE(view->content().isAnimationPlaying());

    description.animationSource = Resource::data(platform::Data("{not json"));
    description.update(*view);
    EXPECT_FALSE(view->content().animation());
}

TEST_F(VectorAnimationViewTests, LoopAndContentModeAreSetOnlyWhenTheViewIsMade) {
    description.loopMode = LottieLoopMode::playOnce;
    description.contentMode = ContentMode::fill;
    description.update(*view);
    EXPECT_EQ(view->content().loopMode, LottieLoopMode::loop);
    EXPECT_EQ(view->content().contentMode(), platform::ui::UIViewContentMode::scaleAspectFit);
}

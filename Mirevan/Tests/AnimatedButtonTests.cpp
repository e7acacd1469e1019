#include <Mirevan/GeneralEntities/GeneralViews/AnimatedButton.h>

#include <CoreTesting/TemporaryHome.h>
#include <Media/LottieAnimation.h>
#include <Runtime/ManualClock.h>
#include <Runtime/RunLoop.h>
#include <UI/Kit/UIWindow.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

using namespace mirevan;
namespace gfx = platform::gfx;
namespace ui = platform::ui;

namespace {

// The recorder's cancel control on a window, with a one-second animation ("cancel_anim") where the
// player looks for animations by name.
class AnimatedButtonTests : public ::testing::Test {
protected:
    platform::ManualClockScope clock;
    platform::TemporaryHome home;
    ui::Window surface{ui::Window::Configuration{{200, 200}, 1, {}}};
    std::shared_ptr<ui::UIWindow> window = std::make_shared<ui::UIWindow>(surface);
    std::shared_ptr<AnimatedButton> button = std::make_shared<AnimatedButton>(gfx::Rect{50, 50, 44, 44});

    void SetUp() override {
        std::ofstream(home.path() / "cancel_anim.json")
            << R"({"v":"5.7.4","fr":30,"ip":0,"op":30,"w":44,"h":44,"assets":[],)"
            << R"("layers":[{"ty":4,"ind":1,"ip":0,"op":30,"st":0,"ks":{},"shapes":[]}]})";
        platform::media::LottieAnimation::searchFolders().push_back(home.path());
        window->addSubview(button);
        advance(0);
    }
    void TearDown() override {
        auto& folders = platform::media::LottieAnimation::searchFolders();
        folders.erase(std::remove(folders.begin(), folders.end(), home.path()), folders.end());
    }
    void advance(double seconds) {
        clock->advance(seconds);
        platform::RunLoop::main()->runUntilIdle();
        window->layoutAndDisplay();
    }
    static ui::UIImage still(double side, gfx::Color colour) {
        gfx::Image image{static_cast<int>(side), static_cast<int>(side)};
        image.fill(colour);
        return ui::UIImage(image);
    }
};

}  // namespace

TEST_F(AnimatedButtonTests, AMissingAnimationShowsTheImageAtOnceAndSizesTheButton) {
    EXPECT_EQ(button->intrinsicContentSize(), (gfx::Size{44, 44}));
    button->play("no_such_animation", still(30, gfx::Color::rgb(1, 0, 0)));
    EXPECT_EQ(button->intrinsicContentSize(), (gfx::Size{30, 30}));
    EXPECT_FALSE(button->imageView()->isHidden());
    EXPECT_TRUE(button->animationView()->isHidden());
}

TEST_F(AnimatedButtonTests, ANewerPlayTakesOverAndOnlyItsEndShowsItsImage) {
    const auto red = gfx::Color::rgb(1, 0, 0), blue = gfx::Color::rgb(0, 0, 1);
    button->play("cancel_anim", still(20, red));
    EXPECT_TRUE(button->imageView()->isHidden());
    EXPECT_FALSE(button->animationView()->isHidden());
    advance(0.5);
    button->play("cancel_anim", still(24, blue));
    advance(0.6);
    EXPECT_FALSE(button->animationView()->isHidden()) << "the first play's end changes nothing";
    EXPECT_TRUE(button->imageView()->isHidden());
    advance(0.6);
    EXPECT_TRUE(button->animationView()->isHidden());
    EXPECT_EQ(button->intrinsicContentSize(), (gfx::Size{24, 24}));
    EXPECT_EQ(surface.render().pixel(72, 72), blue) << "the second play's image, centred";

    button->setHighlighted(true);
    EXPECT_DOUBLE_EQ(button->imageView()->alpha(), 0.5);
    EXPECT_DOUBLE_EQ(button->animationView()->alpha(), 1);
    button->setHighlighted(false);
    EXPECT_DOUBLE_EQ(button->imageView()->alpha(), 1);
}

TEST_F(AnimatedButtonTests, AnyHintMakesItAnAccessibilityElement) {
    EXPECT_FALSE(button->isAccessibilityElement());
    button->setAccessibilityHint("");
    EXPECT_TRUE(button->isAccessibilityElement());
    button->setAccessibilityHint(std::nullopt);
    EXPECT_FALSE(button->isAccessibilityElement());
}

#include <Mirevan/GeneralEntities/Launch/LaunchScreenViewController.h>

#include <Graphics/Image.h>
#include <Media/LottieAnimationView.h>
#include <Runtime/DispatchQueue.h>
#include <Runtime/ManualClock.h>
#include <Runtime/RunLoop.h>
#include <UI/Kit/Controllers/UIViewController.h>
#include <UI/Kit/UIWindow.h>
#include <UI/Window.h>

#include <gtest/gtest.h>

#include <cmath>

using namespace mirevan;

namespace {

struct LaunchScreenOn {
    explicit LaunchScreenOn(platform::gfx::Size size)
        : surface(platform::ui::Window::Configuration{size, 1, {}}) {
        platform::ui::setRootViewController(*window, launch);
        window->layoutAndDisplay();
    }
    platform::ui::Window surface;
    std::shared_ptr<platform::ui::UIWindow> window = std::make_shared<platform::ui::UIWindow>(surface);
    std::shared_ptr<LaunchScreenViewController> launch = std::make_shared<LaunchScreenViewController>();
};

bool differs(platform::gfx::Color a, platform::gfx::Color b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 0.1;
}

}  // namespace

TEST(LaunchScreenTests, TheLogoIsCentredWithItsTopAtAQuarterOfTheHeightOnEveryScreen) {
    platform::ManualClockScope clock;
    for (const auto size :
         {platform::gfx::Size{390, 844}, platform::gfx::Size{320, 568}, platform::gfx::Size{1024, 768}}) {
        LaunchScreenOn screen(size);
        const auto logo =
            screen.launch->logoView()->convert(screen.launch->logoView()->bounds(), screen.window.get());
        EXPECT_DOUBLE_EQ(logo.midX(), size.width / 2) << size.width;
        EXPECT_DOUBLE_EQ(logo.minY(), size.height / 4) << size.height;
        EXPECT_DOUBLE_EQ(logo.width(), LaunchScreenViewController::kLogoWidth);
        EXPECT_DOUBLE_EQ(logo.height(), LaunchScreenViewController::kLogoHeight);
    }
}

TEST(LaunchScreenTests, TheLogoPlaysOnceAndIsDrawnOverTheGradient) {
    platform::ManualClockScope clock;
    LaunchScreenOn screen({390, 844});
    auto play = screen.launch->playLaunchAnimation();
    play.start(platform::DispatchQueue::main());
    auto second = screen.launch->playLaunchAnimation();
    second.start(platform::DispatchQueue::main());
    clock->settle();
    platform::RunLoop::main()->runUntilIdle();
    EXPECT_TRUE(second.isDone());  // a second call while playing returns at once
    EXPECT_FALSE(play.isDone());

    clock->advance(1.6);
    platform::RunLoop::main()->runUntilIdle();
    EXPECT_TRUE(play.isDone());
    EXPECT_FALSE(screen.launch->logoView()->isAnimationPlaying());
    clock->advance(3);
    EXPECT_FALSE(screen.launch->logoView()->isAnimationPlaying());  // no loop

    screen.window->layoutAndDisplay();
    const auto image = screen.surface.render();
    // The gradient fills the corners; the mark at the logo's centre is drawn over it.
    const auto corner = image.pixel(2, 2);
    bool logoDrawn = false;
    const double top = 844.0 / 4, bottom = top + LaunchScreenViewController::kLogoHeight;
    for (int y = static_cast<int>(top); y < static_cast<int>(bottom) && !logoDrawn; y += 4)
        logoDrawn = differs(image.pixel(195, y), image.pixel(2, y));
    EXPECT_TRUE(logoDrawn);
    EXPECT_FALSE(differs(image.pixel(195, 830), image.pixel(2, 830)));  // below the logo: gradient only
    EXPECT_TRUE(differs(corner, image.pixel(2, 840)));  // the gradient runs from top to bottom
}

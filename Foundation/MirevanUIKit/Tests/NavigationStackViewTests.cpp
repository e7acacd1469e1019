#include <MirevanUIKit/HapticEnvironment.h>
#include <MirevanUIKit/NavigationStackView.h>

#include <Runtime/ManualClock.h>
#include <UI/TestDriver.h>
#include <UI/UI.h>

#include <gtest/gtest.h>

using namespace mirevan;
namespace ui = platform::ui;
namespace gfx = platform::gfx;

namespace {

struct StackScreen {
    std::string id;
    gfx::Color color;
};

class StackCoordinator final : public MutableNavigationStackCoordinating<StackScreen> {};

// The colour drawn in the middle of the window, under the bar.
gfx::Color middle(const ui::Window& window) {
    return window.render().pixel(195 * 3, 500 * 3);
}

class NavigationStackViewTests : public ::testing::Test {
protected:
    NavigationStackViewTests() {
        window.backgroundColor = gfx::Color::black();
        auto view = NavigationStackView<StackCoordinator>(
                        coordinator, [](const StackScreen& s) { return ui::AnyView(ui::Color(s.color)); },
                        [] { return ui::AnyView(ui::Color::green()); }) |
                    playHaptic(PlayHapticAction{[this](const HapticEvent& e) { haptics.push_back(e); }});
        host = std::make_unique<ui::ViewHost>(window, view);
        driver = std::make_unique<ui::TestDriver>(*host);
        driver->settle();
    }
    platform::ManualClockScope clock;
    ui::Window window;
    std::shared_ptr<StackCoordinator> coordinator = std::make_shared<StackCoordinator>();
    std::vector<HapticEvent> haptics;
    std::unique_ptr<ui::ViewHost> host;
    std::unique_ptr<ui::TestDriver> driver;
};

const gfx::Color kRed = gfx::Color::rgb(1, 0, 0);
const gfx::Color kBlue = gfx::Color::rgb(0, 0, 1);

TEST_F(NavigationStackViewTests, ScreensCrossFadeOutFirstThenIn) {
    EXPECT_GT(middle(window).g, 0.5);  // the empty content
    coordinator->push({"a", kRed});
    driver->advance(1);
    EXPECT_GT(middle(window).r, 0.99);

    coordinator->push({"b", kBlue});
    driver->advance(0.15);
    auto c = middle(window);
    EXPECT_GT(c.r, 0.05);  // A on its way out
    EXPECT_LT(c.b, 0.05);  // B not yet in
    driver->advance(0.2);  // 0.35 s: A gone, B just starting
    c = middle(window);
    EXPECT_LT(c.r, 0.01);
    EXPECT_LT(c.b, 0.5);
    driver->advance(0.25);  // 0.6 s: B half way
    c = middle(window);
    EXPECT_GT(c.b, 0.05);
    EXPECT_LT(c.b, 0.95);
    driver->advance(0.35);  // 0.95 s
    EXPECT_GT(middle(window).b, 0.99);
}

TEST_F(NavigationStackViewTests, APushedScreenHasABackItemThatPlaysItsHapticThenPops) {
    coordinator->push({"a", kRed});
    driver->advance(1);
    // The first screen has no back item: nothing to tap where it would be.
    EXPECT_FALSE(driver->tap({37, 47 + 15 + 17}));

    coordinator->push({"b", kBlue});
    driver->advance(1);
    ASSERT_TRUE(driver->tap({37, 47 + 15 + 17}));
    ASSERT_EQ(coordinator->stack().size(), 1u);
    EXPECT_EQ(coordinator->stack().back().id, "a");
    ASSERT_EQ(haptics.size(), 1u);
    EXPECT_EQ(haptics[0], HapticEvent::button());
    driver->advance(1);
    EXPECT_GT(middle(window).r, 0.99);
}

TEST_F(NavigationStackViewTests, TheSameTopIdentityUpdatesInPlace) {
    coordinator->push({"a", kRed});
    driver->advance(1);
    coordinator->setStack({{"a", kBlue}});
    driver->settle();
    EXPECT_GT(middle(window).b, 0.99);  // no fade: the same screen, updated
    coordinator->popAll();
    coordinator->pop();  // on an empty stack: nothing
    driver->advance(1);
    EXPECT_GT(middle(window).g, 0.5);
}

}  // namespace

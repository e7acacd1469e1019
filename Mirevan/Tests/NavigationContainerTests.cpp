#include <Mirevan/GeneralEntities/GeneralViews/NavigationVC.h>

#include <Runtime/ManualClock.h>
#include <Runtime/RunLoop.h>
#include <UI/Kit/UIWindow.h>

#include <gtest/gtest.h>

#include <cmath>

using namespace mirevan;
using DesignSystem::Components::NavigationButton;
using DesignSystem::Components::TopNavigationBar;
using DesignSystem::Containers::NavigationVC;
namespace gfx = platform::gfx;
namespace ui = platform::ui;

namespace {

using StackPointerKind = platform::ui::PointerEvent::Kind;

// A screen of one flat colour, as the interests screen's pages are for these tests.
std::shared_ptr<BaseViewController> colouredScreen(gfx::Color colour, std::string title) {
    auto screen = std::make_shared<BaseViewController>();
    screen->title = std::move(title);
    screen->view()->setBackgroundColor(colour);
    return screen;
}

// A screen that knows nothing of the container.
struct PlainScreen : ui::UIViewController {};

bool stackColourNear(gfx::Color a, gfx::Color b) {
    return std::abs(a.r - b.r) < 0.03 && std::abs(a.g - b.g) < 0.03 && std::abs(a.b - b.b) < 0.03;
}

// The container as the app's root on a phone with a notch (47 points of safe area at the top).
class NavigationContainerTests : public ::testing::Test {
protected:
    platform::ManualClockScope clock;
    ui::Window surface{ui::Window::Configuration{{390, 844}, 1, {47, 0, 34, 0}}};
    std::shared_ptr<ui::UIWindow> window = std::make_shared<ui::UIWindow>(surface);
    const gfx::Color blue = gfx::Color::rgb(0, 0, 1), green = gfx::Color::rgb(0, 1, 0);

    std::shared_ptr<NavigationVC> show(NavigationVC::Stack stack) {
        auto container = std::make_shared<NavigationVC>(std::move(stack));
        ui::setRootViewController(*window, container);
        advance(0);
        return container;
    }
    void advance(double seconds) {
        clock->advance(seconds);
        platform::RunLoop::main()->runUntilIdle();
        window->layoutAndDisplay();
    }
    void tap(gfx::Point p) {
        window->sendPointer({StackPointerKind::down, 0, p, clock->uptime()});
        window->sendPointer({StackPointerKind::up, 0, p, clock->uptime()});
        advance(0);
    }
    gfx::Color pixel(gfx::Point p) { return surface.render().pixel(int(p.x), int(p.y)); }
    gfx::Rect onScreen(const ui::UIView& view) { return view.convert(view.bounds(), window.get()); }
};

}  // namespace

TEST_F(NavigationContainerTests, TheBarSitsUnderTheNotchAndTheTopScreenStartsBelowIt) {
    auto first = colouredScreen(blue, "Interests");
    auto second = colouredScreen(green, "Music");
    auto container = show({first, second});
    auto& bar = *container->navigationBar();

    EXPECT_FALSE(bar.isHidden());
    EXPECT_EQ(bar.titleLabel()->text(), "Music");
    EXPECT_EQ(onScreen(bar), (gfx::Rect{0, 0, 390, 47 + 20 + 34 + 5})) << "the bar holds its buttons";
    EXPECT_FALSE(bar.leftButton()->isHidden()) << "a back arrow over a second screen";
    EXPECT_EQ(bar.leftButton()->style(), NavigationButton::Style::closeBack);
    EXPECT_EQ(onScreen(*bar.leftButton()), (gfx::Rect{15, 67, 34, 34}));
    EXPECT_TRUE(bar.rightButton()->isHidden());
    EXPECT_EQ(second->view()->safeAreaInsets().top, 106) << "content starts below the bar";
    EXPECT_EQ(first->parent(), nullptr) << "only the top screen is a child";
    EXPECT_EQ(container->childViewControllerForStatusBarStyle(), second.get());
    EXPECT_TRUE(stackColourNear(pixel({195, 400}), green));
}

TEST_F(NavigationContainerTests, BackFadesTheTopScreenOutThenTheOneBelowIn) {
    auto first = colouredScreen(blue, "Interests");
    auto second = colouredScreen(green, "Music");
    auto container = show({first, second});

    tap(onScreen(*container->navigationBar()->leftButton()).center());
    EXPECT_EQ(container->contentStack().size(), 1u);
    advance(0.15);
    EXPECT_GT(second->view()->layer().presentation()->opacity(), 0.05) << "fading out over 0.3 s";
    EXPECT_LT(second->view()->layer().presentation()->opacity(), 0.95);
    advance(0.2);
    EXPECT_EQ(second->parent(), nullptr) << "gone once faded";
    EXPECT_EQ(first->parent(), container.get());
    EXPECT_DOUBLE_EQ(first->view()->layer().presentation()->opacity(), 0) << "held back 0.1 s";
    advance(0.1 + 0.35);
    const double midway = first->view()->layer().presentation()->opacity();
    EXPECT_GT(midway, 0.5) << "a curve that rises early";
    EXPECT_LT(midway, 1);
    advance(0.4);
    EXPECT_TRUE(stackColourNear(pixel({195, 400}), blue));
    EXPECT_TRUE(container->navigationBar()->leftButton()->isHidden()) << "no back arrow over the last";
    EXPECT_EQ(container->navigationBar()->titleLabel()->text(), "Interests");
}

TEST_F(NavigationContainerTests, ItemsHiddenBarsPlainScreensAndEmptyStacks) {
    auto first = colouredScreen(blue, "Interests");
    bool closed = false;
    first->leftNavButtonItem =
        TopNavigationBar::ButtonItem{NavigationButton::Style::closeCross, [&] { closed = true; }};
    auto container = show({first});
    auto& bar = *container->navigationBar();
    EXPECT_EQ(bar.leftButton()->style(), NavigationButton::Style::closeCross) << "the screen's own item";
    tap(onScreen(*bar.leftButton()).center());
    EXPECT_TRUE(closed);

    // A screen with its bar hidden keeps the insets it had.
    auto hidden = colouredScreen(green, "Full");
    hidden->navHidden = true;
    hidden->setAdditionalSafeAreaInsets({3, 0, 0, 0});
    int completions = 0;
    container->setContentStack({first, hidden}, true, [&] { ++completions; });
    advance(1.2);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(bar.isHidden());
    EXPECT_EQ(hidden->additionalSafeAreaInsets().top, 3);

    // A screen that is no stack content: no bar, no back arrow, even with one below.
    auto plain = std::make_shared<PlainScreen>();
    container->setContentStack({first, plain}, false);
    advance(0);
    EXPECT_TRUE(bar.isHidden());
    EXPECT_TRUE(bar.leftButton()->isHidden() || bar.isHidden());
    EXPECT_EQ(plain->parent(), container.get());

    // An empty stack hides the top screen and then completes; popping it again changes nothing.
    container->setContentStack({}, true, [&] { ++completions; });
    advance(0.5);
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(plain->parent(), nullptr);
    container->pop(true, [&] { ++completions; });
    EXPECT_EQ(completions, 3);
    EXPECT_TRUE(container->contentStack().empty());
}

TEST_F(NavigationContainerTests, BeforeTheFirstLayoutNothingAnimates) {
    auto first = colouredScreen(blue, "Interests");
    auto container = std::make_shared<NavigationVC>(NavigationVC::Stack{first});
    auto second = colouredScreen(green, "Music");
    bool done = false;
    container->setContentStack({first, second}, true, [&] { done = true; });
    EXPECT_TRUE(done) << "no layout yet, so no animation";
    EXPECT_EQ(second->parent(), container.get());
    EXPECT_FALSE(container->firstLayoutCompleted());
}

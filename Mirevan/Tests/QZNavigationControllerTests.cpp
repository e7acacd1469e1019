#include <Mirevan/Utilities/DesignSystem/QZNavigationController.h>

#include <Runtime/ManualClock.h>
#include <Runtime/RunLoop.h>
#include <UI/Kit/UIWindow.h>

#include <gtest/gtest.h>

using namespace mirevan;
namespace gfx = platform::gfx;
namespace ui = platform::ui;
using Background = QZNavigationBarBackground;

namespace {

// A screen that asks for a look, as the older flows' screens do.
class StyledScreen : public ui::UIViewController, public QZNavigationStyling {
public:
    explicit StyledScreen(Background background, std::optional<int> style = std::nullopt,
                          std::optional<gfx::Color> colour = std::nullopt)
        : background_(background), style_(style), colour_(colour) {}
    Background qz_navigationBarBackground() const override { return background_; }
    std::optional<int> qz_navigationBarStyle() const override { return style_; }
    std::optional<gfx::Color> qz_customNavigationBarBackgroundColor() const override { return colour_; }
    std::optional<gfx::Color> qz_navigationBarTintColor() const override { return tint; }
    std::optional<gfx::Color> tint = gfx::Color::black();
    std::shared_ptr<ui::UIView> qz_customNavigationBarBackgroundView() const override { return custom; }
    std::shared_ptr<ui::UIView> custom = std::make_shared<ui::UIView>();

private:
    Background background_;
    std::optional<int> style_;
    std::optional<gfx::Color> colour_;
};

struct PlainScreen : ui::UIViewController {};

class QZNavigationControllerTests : public ::testing::Test {
protected:
    platform::ManualClockScope clock;
    ui::Window surface{ui::Window::Configuration{{390, 844}, 1, {47, 0, 34, 0}}};
    std::shared_ptr<ui::UIWindow> window = std::make_shared<ui::UIWindow>(surface);

    std::shared_ptr<QZNavigationController> show(std::shared_ptr<ui::UIViewController> root) {
        auto nav = QZNavigationController::make(std::move(root));
        ui::setRootViewController(*window, nav);
        advance(0);
        return nav;
    }
    void advance(double seconds) {
        clock->advance(seconds);
        platform::RunLoop::main()->runUntilIdle();
        window->layoutAndDisplay();
    }
    // An edge drag that lets go short of half way, so the pop is called off.
    void cancelledPopDrag() {
        using Kind = ui::PointerEvent::Kind;
        window->sendPointer({Kind::down, 0, {5, 400}, clock->uptime()});
        for (int i = 1; i <= 10; ++i) {
            advance(0.05);
            window->sendPointer({Kind::move, 0, {5 + 10.0 * i, 400}, clock->uptime()});
        }
        advance(0.2);
        window->sendPointer({Kind::move, 0, {105, 400}, clock->uptime()});
        window->sendPointer({Kind::up, 0, {105, 400}, clock->uptime()});
        advance(1);
    }
};

gfx::Color titleColour(const ui::UINavigationBar& bar) {
    auto it = bar.titleTextAttributes.find(ui::NSAttributedStringKey::foregroundColor);
    return it == bar.titleTextAttributes.end() ? gfx::Color::clear() : std::get<gfx::Color>(it->second);
}

gfx::Color backgroundColour(const ui::UINavigationBar& bar) {
    return bar.backgroundImage ? bar.backgroundImage->image().pixel(0, 0) : gfx::Color::clear();
}

}  // namespace

TEST_F(QZNavigationControllerTests, EachScreenGetsTheBarItAsksFor) {
    const gfx::Color white = gfx::Color::white(), black = gfx::Color::black(), clear = gfx::Color::clear();
    const gfx::Color pink = gfx::Color::rgb(1, 0.5, 0.5);
    // A screen that leaves the controls' colour to the bar's style.
    auto untinted = [](Background background) {
        auto screen = std::make_shared<StyledScreen>(background);
        screen->tint = std::nullopt;
        return screen;
    };
    struct Case {
        const char* name;
        std::shared_ptr<ui::UIViewController> screen;
        gfx::Color bar;
        bool translucent;
        ui::UIBarStyle style;
        gfx::Color title;
        std::optional<gfx::Color> hairline;  // the opaque look's shadow colour
    };
    using ui::UIBarStyle;
    const Case cases[] = {
        {"plain screen", std::make_shared<PlainScreen>(), white, false, UIBarStyle::defaultStyle, black,
         clear},
        {"black", std::make_shared<StyledScreen>(Background::black), black, false, UIBarStyle::black, black,
         clear},
        {"white with shadow", std::make_shared<StyledScreen>(Background::whiteWithShadow), white, false,
         UIBarStyle::defaultStyle, black, gfx::Color::hex(0xCCCCCC)},
        {"transparent", std::make_shared<StyledScreen>(Background::transparent), clear, true,
         UIBarStyle::black, white, std::nullopt},
        {"clear dark", std::make_shared<StyledScreen>(Background::clearDark), clear, true, UIBarStyle::black,
         black, std::nullopt},
        {"custom colour", std::make_shared<StyledScreen>(Background::customColor, std::nullopt, pink), pink,
         false, UIBarStyle::defaultStyle, black, clear},
        {"custom colour missing", std::make_shared<StyledScreen>(Background::customColor), white, false,
         UIBarStyle::defaultStyle, black, clear},
        {"light controls, style 0", std::make_shared<StyledScreen>(Background::customViewLightControls, 0),
         clear, true, UIBarStyle::defaultStyle, black, std::nullopt},
        {"light controls, no style", untinted(Background::customViewLightControls), clear, true,
         UIBarStyle::black, white, std::nullopt},
        {"dark controls, no style", untinted(Background::customViewDarkControls), clear, true,
         UIBarStyle::defaultStyle, black, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto nav = show(c.screen);
        auto& bar = nav->navigationBar();
        EXPECT_EQ(backgroundColour(bar).rgba8(), c.bar.rgba8());
        EXPECT_EQ(bar.isTranslucent, c.translucent);
        EXPECT_EQ(bar.barStyle, c.style);
        EXPECT_EQ(titleColour(bar).rgba8(), c.title.rgba8());
        if (c.hairline) {
            ASSERT_TRUE(bar.standardAppearance);
            EXPECT_EQ(bar.standardAppearance->shadowColor, c.hairline);
            EXPECT_EQ(bar.standardAppearance->backgroundColor, c.bar);
        }
        if (auto* styled = dynamic_cast<StyledScreen*>(c.screen.get());
            styled && (styled->qz_navigationBarBackground() == Background::customViewLightControls ||
                       styled->qz_navigationBarBackground() == Background::customViewDarkControls)) {
            EXPECT_EQ(nav->customBackgroundView(), styled->custom);
            EXPECT_EQ(styled->custom->superview(), &bar) << "behind the bar's content";
            EXPECT_EQ(styled->custom->alpha(), 1) << "no transition: it shows at once";
        }
    }
}

TEST_F(QZNavigationControllerTests, APopCalledOffPutsThePushedScreensLookBack) {
    auto nav = show(std::make_shared<StyledScreen>(Background::clear));
    EXPECT_TRUE(nav->navigationBar().isTranslucent);
    nav->pushViewController(std::make_shared<StyledScreen>(Background::whiteWithShadow), true);
    advance(1);
    auto& bar = nav->navigationBar();
    EXPECT_FALSE(bar.isTranslucent);
    EXPECT_EQ(backgroundColour(bar).rgba8(), gfx::Color::white().rgba8());

    cancelledPopDrag();
    ASSERT_EQ(nav->viewControllers().size(), 2u) << "the pop was called off";
    EXPECT_FALSE(bar.isTranslucent) << "the white bar, not the clear one";
    EXPECT_EQ(backgroundColour(bar).rgba8(), gfx::Color::white().rgba8());
    ASSERT_TRUE(bar.standardAppearance);
    EXPECT_EQ(bar.standardAppearance->shadowColor, gfx::Color::hex(0xCCCCCC));
}

TEST_F(QZNavigationControllerTests, ASeriesOfScreensCountsUpAndBackAndTheCounterGoesWithTheSeries) {
    auto nav = show(std::make_shared<PlainScreen>());
    std::vector<std::shared_ptr<ui::UIViewController>> series;
    for (int i = 0; i < 3; ++i) {
        series.push_back(std::make_shared<StyledScreen>(Background::serial));
        nav->pushViewController(series.back(), true);
        advance(1);
        auto counter = std::dynamic_pointer_cast<QZSerialCounterView>(nav->customBackgroundView());
        ASSERT_TRUE(counter);
        EXPECT_EQ(counter->number(), unsigned(i + 1));
        EXPECT_TRUE(counter->counterView()->image()) << "serial_counter" << i + 1 << " ships in the bundle";
    }
    nav->popToViewController(*series[1], true);
    advance(1);
    auto counter = std::dynamic_pointer_cast<QZSerialCounterView>(nav->customBackgroundView());
    ASSERT_TRUE(counter);
    EXPECT_EQ(counter->number(), 2u);

    nav->popToRootViewController(true);
    advance(1);
    EXPECT_EQ(counter->superview(), nullptr) << "a plain screen's bar has no counter";
}

TEST_F(QZNavigationControllerTests, ItemsAndTheIdleCoordinatorRunWhatTheyAreGiven) {
    PlainScreen screen;
    int taps = 0;
    qz_setArrowBackButtonWithHandler(screen, [&] { ++taps; });
    ASSERT_EQ(screen.navigationItem().leftBarButtonItems.size(), 1u);
    auto arrow = screen.navigationItem().leftBarButtonItems[0];
    EXPECT_TRUE(arrow->image);
    arrow->action();
    EXPECT_EQ(taps, 1);
    qz_setCustomBackButton(screen);
    ASSERT_TRUE(screen.navigationItem().backBarButtonItem);
    EXPECT_EQ(screen.navigationItem().backBarButtonItem->title, "");

    ui::UIBarButtonItem* seen = nullptr;
    auto item = qz_barButtonItem(std::nullopt, ui::UIBarButtonItem::Style::plain,
                                 [&](ui::UIBarButtonItem& tapped) { seen = &tapped; });
    item->action();
    EXPECT_EQ(seen, item.get());

    QZEmptyTransitionCoordinator idle;
    std::vector<std::string> order;
    EXPECT_TRUE(
        idle.animateAlongsideTransition([&](auto&) { order.push_back("animation"); },
                                        [&](auto& c) { order.push_back(c.isCancelled() ? "x" : "done"); }));
    EXPECT_EQ(order, (std::vector<std::string>{"animation", "done"}));
    EXPECT_THROW((void)idle.transitionDuration(), std::logic_error);
}

#include <Mirevan/GeneralEntities/Chat/SendContentButton.h>

#include <Runtime/ManualClock.h>
#include <UI/Kit/UIWindow.h>

#include <gtest/gtest.h>

using mirevan::Chat::SendContentButton;
namespace gfx = platform::gfx;
namespace ui = platform::ui;

TEST(SendContentButtonTests, TwoSizesWithRoundedCornersAndAShadowOnlyWhenAsked) {
    struct Case {
        bool large, shadow;
        double side, radius;
    };
    for (const Case c : {Case{true, false, 44, 19}, Case{false, false, 34, 14}, Case{true, true, 44, 19}}) {
        SCOPED_TRACE(c.large ? "large" : "small");
        auto holder = std::make_shared<ui::UIView>(gfx::Rect{0, 0, 200, 200});
        auto button = SendContentButton::make(c.large, c.shadow, [] {});
        holder->addSubview(button);
        holder->layoutIfNeeded();
        EXPECT_EQ(button->frame().size, (gfx::Size{c.side, c.side}));
        EXPECT_DOUBLE_EQ(button->layer().cornerRadius(), c.radius);
        EXPECT_EQ(button->customImageView()->center(), (gfx::Point{c.side / 2, c.side / 2}));
        EXPECT_DOUBLE_EQ(button->layer().shadowOpacity(), c.shadow ? 1 : 0);
        if (c.shadow) {
            EXPECT_DOUBLE_EQ(button->layer().shadowRadius(), 4);
        }
    }
}

TEST(SendContentButtonTests, DisabledFadesOnlyTheIconAndAPressDimsTheBackgroundUntilRelease) {
    platform::ManualClockScope clock;
    ui::Window surface;
    auto window = std::make_shared<ui::UIWindow>(surface);
    window->setRootView(std::make_shared<ui::UIView>());
    int taps = 0;
    auto button = SendContentButton::make(true, false, [&] { ++taps; });
    window->rootView()->addSubview(button);
    window->layoutAndDisplay();
    const auto at = button->convert(gfx::Point{22, 22}, nullptr);

    window->sendPointer({ui::PointerEvent::Kind::down, 0, at, clock->uptime()});
    EXPECT_EQ(button->backgroundColor(), gfx::Color::rgb(0.8, 0.8, 0.8));
    window->sendPointer({ui::PointerEvent::Kind::up, 0, at, clock->uptime()});
    EXPECT_EQ(button->backgroundColor(), gfx::Color::white());
    EXPECT_EQ(taps, 1);

    button->setEnabled(false);
    EXPECT_DOUBLE_EQ(button->customImageView()->alpha(), 0.3);
    EXPECT_EQ(button->backgroundColor(), gfx::Color::white());
    button->setEnabled(true);
    EXPECT_DOUBLE_EQ(button->customImageView()->alpha(), 1);
}

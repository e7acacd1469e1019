#include "KitFixture.h"

#include <MirevanUIKit/AppTheme.h>
#include <MirevanUIKit/ButtonStyles.h>
#include <MirevanUIKit/HapticEnvironment.h>

namespace mirevan {
namespace {

using namespace testing;
using AppTheme::Buttons::ButtonSize;

// The glow's own grey: the glow around the button does not show on it, the surface does.
const gfx::Color kBackdrop = gfx::Color::rgb255(209, 209, 209);

class ButtonStyleTest : public KitFixture {
protected:
    // A large button 300 points wide in the middle of the screen, as a screen builds it.
    void showButton(ui::Modifier style, std::function<ui::AnyView(ui::AnyView)> around = {}) {
        ui::AnyView button = ui::Button(ui::Text("Go"), [this] { ++taps; }) | std::move(style);
        if (around) button = around(button);
        host(ui::ZStack(ui::Alignment::center(), {ui::Color(kBackdrop) | ui::ignoresSafeArea(),
                                                  button | ui::accessibilityIdentifier("button") |
                                                      ui::padding(ui::EdgeSet::horizontal(), 45)}) |
             playHaptic({[this](const HapticEvent& e) { played.push_back(e); }}));
        clock_->advance(1);
        driver().settle();
    }
    gfx::Rect frame() { return driver().frame("button"); }
    // The surface half way down, a quarter of the way in (clear of the title).
    gfx::Color surface() {
        auto f = frame();
        return pixel({f.minX() + f.width() / 4, f.midY()});
    }
    int taps = 0;
    std::vector<HapticEvent> played;
};

double channel(int value) {
    return value / 255.0;
}

TEST_F(ButtonStyleTest, PrimaryAtRestAndPressed) {
    showButton(AppTheme::Buttons::Styles::primary(ButtonSize::L));
    EXPECT_EQ(frame().size, (gfx::Size{300, 54}));
    // Top to bottom, white to (217, 217, 217): half way is 236.
    EXPECT_NEAR(surface().r, channel(236), 0.02);

    auto c = frame().center();
    driver().pointer(ui::PointerEvent::Kind::down, c);
    driver().settle();
    EXPECT_NEAR(surface().r, channel(223), 0.02) << "the pressed gradient, (242) to (204)";
    EXPECT_EQ(frame().size, (gfx::Size{300, 54})) << "no scaling without scaleOnTap";
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0], HapticEvent::buttonMain());

    driver().pointer(ui::PointerEvent::Kind::up, c);
    driver().settle();
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(played.size(), 1u) << "releasing plays nothing";
    EXPECT_NEAR(surface().r, channel(236), 0.02);
}

TEST_F(ButtonStyleTest, PrimaryDisabledShowsItsSurfaceAtOneFifth) {
    showButton(AppTheme::Buttons::Styles::primary(ButtonSize::L),
               [](ui::AnyView button) { return button | ui::disabled(true); });
    EXPECT_NEAR(surface().r, 0.2 * channel(236) + 0.8 * channel(209), 0.02);
    driver().tap("button");
    EXPECT_EQ(taps, 0);
    EXPECT_TRUE(played.empty());
}

TEST_F(ButtonStyleTest, PrimaryLoadingIsASquareOfItsHeightThatTakesNoTaps) {
    // The style and a 54-point height alone (the theme's font style would add its bottom padding).
    showButton(concat(ui::buttonStyle(PrimaryButtonStyle{}), ui::frame(std::nullopt, 54)),
               [](ui::AnyView button) { return button | isLoading(true); });
    auto f = frame();
    EXPECT_EQ(f.size, (gfx::Size{54, 54}));
    EXPECT_NEAR(f.midX(), 195, 0.5);
    // Radius 24: a corner point that a radius of 19 would still cover is outside the outline.
    EXPECT_TRUE(near(pixel({f.minX() + 6, f.minY() + 6}), kBackdrop, 0.03));
    EXPECT_FALSE(near(pixel({f.minX() + 14, f.minY() + 14}), kBackdrop, 0.03));
    EXPECT_NEAR(pixel({f.minX() + 8, f.midY()}).r, channel(236), 0.03) << "not dimmed";
    driver().tap("button");
    EXPECT_EQ(taps, 0);
    EXPECT_TRUE(played.empty());
}

TEST_F(ButtonStyleTest, ThemeSizesAndHapticOverrides) {
    struct Case {
        ButtonSize size;
        double height;
    };
    for (auto c : {Case{ButtonSize::L, 54}, Case{ButtonSize::M, 44}, Case{ButtonSize::S, 34},
                   Case{ButtonSize::XS, 24}}) {
        showButton(AppTheme::Buttons::Styles::secondary(c.size),
                   [](ui::AnyView b) { return b | hapticEvent(HapticEvent::selection()); });
        EXPECT_EQ(frame().height(), c.height);
        played.clear();
        driver().tap("button");
        ASSERT_EQ(played.size(), 1u);
        EXPECT_EQ(played[0], HapticEvent::selection());
    }
    EXPECT_EQ(AppTheme::Buttons::Sizes::padding(ButtonSize::XS), (gfx::EdgeInsets{0, 10, 0, 10}));
    EXPECT_EQ(AppTheme::Buttons::Typography::font(ButtonSize::XS).size, 12);
}

TEST_F(ButtonStyleTest, ScaleOnTapShrinksWhilePressed) {
    showButton(concat(concat(ui::buttonStyle(PrimaryButtonStyle{}), ui::frame(std::nullopt, 54)),
                      buttonConfig({true, {}})));
    auto c = frame().center();
    driver().pointer(ui::PointerEvent::Kind::down, c);
    driver().settle();
    // Scaled about the centre: the surface no longer reaches 1 point inside the old left edge.
    EXPECT_TRUE(near(pixel({frame().minX() + 4, c.y}), kBackdrop, 0.05));
    driver().pointer(ui::PointerEvent::Kind::up, c);
    driver().settle();
    EXPECT_FALSE(near(pixel({frame().minX() + 4, c.y}), kBackdrop, 0.05));
}

}  // namespace
}  // namespace mirevan

#include "KitFixture.h"

#include <MirevanUIKit/SwitchToggleStyle.h>

#include <UI/Toggle.h>

namespace mirevan {
namespace {

using namespace testing;

// A settings row as a screen builds it: the value in the screen's state, a toggle over it.
struct SettingsRow {
    SwitchToggleStyle style;
    ui::State<bool> isOn{false};
    ui::AnyView body() const {
        return ui::Toggle(ui::Text("Sounds") | ui::frame(100, 24) | ui::accessibilityIdentifier("label"),
                          isOn.binding()) |
               ui::toggleStyle(style) | ui::accessibilityIdentifier("row");
    }
};

class SwitchToggleStyleTest : public KitFixture {
protected:
    void show(SwitchToggleStyle style) {
        host(ui::ZStack(ui::Alignment::center(),
                        {ui::Color::black() | ui::ignoresSafeArea(), SettingsRow{style}}));
    }
    gfx::Rect row() { return driver().frame("row"); }
    // The track: the trailing 50 × 24 of the row (inside the border's insets when bordered).
    gfx::Rect track(double border = 0) {
        auto r = row();
        return {r.maxX() - border - 50, r.midY() - 12, 50, 24};
    }
    bool isWhite(ui::Point p) { return near(pixel(p), gfx::Color::white(), 0.05); }
    bool isGreen(ui::Point p) {
        auto c = pixel(p);
        return c.g > 0.8 && c.b < 0.75;
    }
    void tapSwitch(double border = 0) {
        driver().tap(track(border).center());
        clock_->advance(SwitchToggleStyle::kToggleDuration + 0.1);
        driver().settle();
    }
};

TEST_F(SwitchToggleStyleTest, TheHandleRestsAtEitherEnd) {
    show(SwitchToggleStyle());
    auto t = track();
    EXPECT_TRUE(isWhite({t.minX() + 11, t.midY()})) << "off: the handle at the leading end";
    EXPECT_TRUE(isWhite({t.minX() + 1.5, t.midY()})) << "with no leading gap";
    EXPECT_NEAR(pixel({t.maxX() - 11, t.midY()}).r, 0.2, 0.05) << "the faint track";

    tapSwitch();
    EXPECT_TRUE(isWhite({t.maxX() - 12, t.midY()})) << "on: the handle at the trailing end";
    EXPECT_TRUE(isGreen({t.minX() + 8, t.midY()})) << "the green track";
    EXPECT_FALSE(isWhite({t.maxX() - 0.5, t.midY()})) << "a 1-point trailing gap";

    tapSwitch();
    EXPECT_TRUE(isWhite({t.minX() + 11, t.midY()}));
}

TEST_F(SwitchToggleStyleTest, ABlockedSwitchIgnoresTapsOneInProgressDoesNot) {
    struct Case {
        SwitchToggleStyle style;
        bool flips;
    };
    const Case cases[] = {
        {SwitchToggleStyle(false, SwitchToggleStyle::Size::regular(), true, false), false},
        {SwitchToggleStyle(false, SwitchToggleStyle::Size::regular(), false, true), true},
        {SwitchToggleStyle(false, SwitchToggleStyle::Size::regular(), true, true), false},
    };
    for (const auto& c : cases) {
        show(c.style);
        auto t = track();
        tapSwitch();
        EXPECT_EQ(isGreen({t.minX() + 8, t.midY()}), c.flips);
        // The spinner shows inside the handle (it greys the handle's middle).
        auto handle = c.flips ? ui::Point{t.maxX() - 12, t.midY()} : ui::Point{t.minX() + 11, t.midY()};
        clock_->advance(0.4);
        driver().settle();
        EXPECT_FALSE(near(pixel({handle.x, handle.y - 6}), gfx::Color::white(), 0.01));
    }
}

TEST_F(SwitchToggleStyleTest, ABorderedRowTogglesFromItsLabel) {
    show(SwitchToggleStyle(true));
    EXPECT_EQ(row().height(), 24 + 2 * 15);
    driver().tap("label");
    clock_->advance(0.4);
    driver().settle();
    EXPECT_TRUE(isGreen({track(15).minX() + 8, track(15).midY()}));

    show(SwitchToggleStyle(false));
    driver().tap("label");
    clock_->advance(0.4);
    driver().settle();
    EXPECT_FALSE(isGreen({track().minX() + 8, track().midY()}));
}

}  // namespace
}  // namespace mirevan

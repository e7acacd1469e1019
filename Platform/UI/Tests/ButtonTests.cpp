#include "HostFixture.h"

using namespace platform::ui;
using namespace platform::ui::testing;

namespace {

// Shows what the style was given: the label on a card whose identifier tells the pressed state.
struct CardStyle final : ButtonStyle {
    AnyView makeBody(const ButtonStyleConfiguration& c) const override {
        return c.label | padding(20) | background(Color::blue()) |
               scaleEffect(c.isPressed ? 0.95 : 1, c.isPressed ? 0.95 : 1) |
               accessibilityIdentifier(c.isPressed ? "pressed" : "resting");
    }
};

class ButtonTest : public HostFixture {
protected:
    void hostButton(std::function<AnyView(AnyView)> wrap = [](AnyView v) { return v; }) {
        host(wrap(Button("Send", [this] { ++taps; }) | buttonStyle(CardStyle{})));
        settle();
    }
    Point centre() { return frameOf("resting").center(); }
    int taps = 0;
};

TEST_F(ButtonTest, PressedStateFollowsTheTouch) {
    hostButton();
    EXPECT_TRUE(driver().findText("Send")) << "the style draws the label";
    Point c = centre();
    Point away = c + Point{0, 200};  // well past the press margin

    driver().pointer(PointerEvent::Kind::down, c);
    EXPECT_TRUE(driver().exists("pressed"));
    driver().pointer(PointerEvent::Kind::move, away);
    EXPECT_TRUE(driver().exists("resting"));
    driver().pointer(PointerEvent::Kind::move, c + Point{0, 40});  // back within reach
    EXPECT_TRUE(driver().exists("pressed"));
    driver().pointer(PointerEvent::Kind::up, c + Point{0, 40});
    EXPECT_TRUE(driver().exists("resting"));
    EXPECT_EQ(taps, 1);

    // Lifted out of reach: no action.
    driver().pointer(PointerEvent::Kind::down, c);
    driver().pointer(PointerEvent::Kind::move, away);
    driver().pointer(PointerEvent::Kind::up, away);
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(driver().tap("resting"));
    EXPECT_EQ(taps, 2);
}

TEST_F(ButtonTest, DisabledButtonTakesNoTouches) {
    hostButton([](AnyView v) { return v | disabled(true); });
    driver().pointer(PointerEvent::Kind::down, centre());
    EXPECT_TRUE(driver().exists("resting"));
    driver().pointer(PointerEvent::Kind::up, centre());
    driver().tap("resting");
    EXPECT_EQ(taps, 0);
}

TEST_F(ButtonTest, ScrollingTakesTheTouchOver) {
    hostButton([](AnyView v) {
        return AnyView(ScrollView(VStack({v, Color::gray() | frame(std::nullopt, 2000.0)})));
    });
    Point c = centre();
    driver().pointer(PointerEvent::Kind::down, c);
    EXPECT_TRUE(driver().exists("pressed"));
    for (int i = 1; i <= 10; ++i) {
        driver().advance(0.025);
        driver().pointer(PointerEvent::Kind::move, c + Point{0, -10.0 * i});
    }
    EXPECT_TRUE(driver().exists("resting"));
    driver().pointer(PointerEvent::Kind::up, c + Point{0, -100});
    EXPECT_EQ(taps, 0);
    EXPECT_LT(frameOf("resting").center().y, c.y - 50) << "the content moved with the finger";
}

TEST_F(ButtonTest, DefaultStyleFadesTheLabelWhilePressed) {
    host(Button("Send", [this] { ++taps; }) | accessibilityIdentifier("send"));
    settle();
    Point c = frameOf("send").center();
    auto labelOpacity = [&] { return driver().findText("Send")->parent()->opacity; };
    driver().pointer(PointerEvent::Kind::down, c);
    EXPECT_EQ(labelOpacity(), DefaultButtonStyle::kPressedOpacity);
    driver().pointer(PointerEvent::Kind::up, c);
    EXPECT_EQ(labelOpacity(), 1);
    EXPECT_EQ(taps, 1);
}

}  // namespace

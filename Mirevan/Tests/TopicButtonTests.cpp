#include <CommonAssets/FontFactory.h>
#include <Mirevan/GeneralEntities/Chat/TopicButton.h>
#include <Mirevan/Utilities/DesignSystem/BagelLayer.h>

#include <Runtime/ManualClock.h>
#include <Runtime/RunLoop.h>
#include <UI/Kit/CAGradientLayer.h>
#include <UI/Kit/UIWindow.h>

#include <gtest/gtest.h>

using namespace mirevan;
using namespace mirevan::ChatSuggestion;
namespace gfx = platform::gfx;
namespace ui = platform::ui;
using PointerKind = platform::ui::PointerEvent::Kind;

namespace {

class TopicButtonTests : public ::testing::Test {
protected:
    platform::ManualClockScope clock;
    ui::Window surface{ui::Window::Configuration{{300, 200}, 1, {}}};
    std::shared_ptr<ui::UIWindow> window = std::make_shared<ui::UIWindow>(surface);
    std::shared_ptr<TopicButton> button = std::make_shared<TopicButton>(gfx::Rect{50, 50, 200, 48});

    void SetUp() override {
        window->addSubview(button);
        window->layoutAndDisplay();
    }
    void send(PointerKind kind, gfx::Point p) { window->sendPointer({kind, 0, p, clock->uptime()}); }
    void advance(double seconds) {
        clock->advance(seconds);
        platform::RunLoop::main()->runUntilIdle();
    }
    gfx::Color pixel(gfx::Point p) { return surface.render().pixel(int(p.x), int(p.y)); }
};

TEST_F(TopicButtonTests, aPillWithAGradientBehindTheTitleAndARimOnTop) {
    button->setTitle("Plan a trip");
    window->layoutAndDisplay();

    EXPECT_EQ(button->titleColor(ui::UIControlState::normal), gfx::Color::white());
    EXPECT_EQ(button->titleLabel()->font(), FontFactory::font(FontFactory::FontType::panagram, 14));
    EXPECT_EQ(button->titleLabel()->numberOfLines(), 2);
    EXPECT_EQ(button->titleLabel()->textAlignment(), ui::NSTextAlignment::center);
    EXPECT_TRUE(button->isExclusiveTouch);
    EXPECT_EQ(button->contentEdgeInsets.leading, 15);
    EXPECT_EQ(button->contentEdgeInsets.trailing, 15);

    const auto& sublayers = button->layer().sublayers();
    EXPECT_EQ(sublayers.front(), button->verticalGradientLayer()) << "behind the title and the image";
    EXPECT_EQ(sublayers.back(), button->lightInnerShadow());
    EXPECT_EQ(button->verticalGradientLayer()->frame(), button->bounds());
    EXPECT_EQ(button->lightInnerShadow()->frame(), button->bounds());

    // The pill keeps radius 24 however tall it grows.
    button->setFrame({50, 50, 200, 80});
    window->layoutAndDisplay();
    EXPECT_EQ(button->layer().cornerRadius(), 24);
    EXPECT_EQ(button->verticalGradientLayer()->frame(), button->bounds());
    EXPECT_EQ(button->lightInnerShadow()->path(), gfx::Path::roundedRect({0, 0, 200, 80}, 24));
}

TEST_F(TopicButtonTests, theGradientIsHiddenWhilePressed) {
    const auto& gradient = *button->verticalGradientLayer();
    gfx::Point centre{150, 74};

    send(PointerKind::down, centre);
    EXPECT_TRUE(button->isHighlighted());
    EXPECT_EQ(gradient.opacity(), 0);
    send(PointerKind::up, centre);
    EXPECT_FALSE(button->isHighlighted());
    EXPECT_EQ(gradient.opacity(), 1);

    // Setting the same state again changes nothing.
    button->setHighlighted(false);
    EXPECT_EQ(gradient.opacity(), 1);
}

TEST_F(TopicButtonTests, aButtonNotLaidOutYetIgnoresHighlight) {
    TopicButton unplaced;
    unplaced.setHighlighted(true);
    EXPECT_TRUE(unplaced.isHighlighted());
    EXPECT_EQ(unplaced.verticalGradientLayer()->opacity(), 1);
}

TEST_F(TopicButtonTests, aPressedButtonShowsItsFlatBackground) {
    const gfx::Point middle{150, 74};
    const auto flat = gfx::Color::hex(0xAF99FF).rgba8();
    EXPECT_NE(pixel(middle).rgba8(), flat) << "the gradient covers the background";

    send(PointerKind::down, middle);
    advance(0.5);
    EXPECT_EQ(pixel(middle).rgba8(), flat);
    EXPECT_EQ(pixel({150, 90}).rgba8(), flat) << "the lowest part, solid in the gradient, too";

    send(PointerKind::up, middle);
    advance(0.5);
    EXPECT_NE(pixel(middle).rgba8(), flat);
}

}  // namespace

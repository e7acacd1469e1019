#include <Mirevan/GeneralEntities/GeneralViews/AlertVC.h>

#include <Runtime/ManualClock.h>
#include <Runtime/RunLoop.h>
#include <UI/Kit/UIWindow.h>

#include <gtest/gtest.h>

#include <cmath>

using namespace mirevan;
using DesignSystem::Components::AlertVC;
namespace gfx = platform::gfx;
namespace ui = platform::ui;

namespace {

using PopupPointerKind = platform::ui::PointerEvent::Kind;

bool popupColourNear(gfx::Color a, gfx::Color b) {
    return std::abs(a.r - b.r) < 0.06 && std::abs(a.g - b.g) < 0.06 && std::abs(a.b - b.b) < 0.06;
}

// The alert presented over a white screen on a phone with a notch.
class GradientAlertScreenTests : public ::testing::Test {
protected:
    platform::ManualClockScope clock;
    ui::Window surface{ui::Window::Configuration{{390, 844}, 1, {47, 0, 34, 0}}};
    std::shared_ptr<ui::UIWindow> window = std::make_shared<ui::UIWindow>(surface);
    std::shared_ptr<ui::UIViewController> screen = std::make_shared<ui::UIViewController>();
    std::shared_ptr<AlertVC> alert = std::make_shared<AlertVC>();
    int outsideTaps = 0;

    void SetUp() override {
        ui::setRootViewController(*window, screen);
        screen->view()->setBackgroundColor(gfx::Color::white());
        alert->onTapOutside = [this] { ++outsideTaps; };
        advance(0);
    }
    void advance(double seconds) {
        clock->advance(seconds);
        platform::RunLoop::main()->runUntilIdle();
        window->layoutAndDisplay();
    }
    void tap(gfx::Point p) {
        window->sendPointer({PopupPointerKind::down, 0, p, clock->uptime()});
        window->sendPointer({PopupPointerKind::up, 0, p, clock->uptime()});
        advance(0.5);
    }
    gfx::Rect onScreen(ui::UIView& view) { return view.convert(view.bounds(), window.get()); }
    gfx::Color pixel(gfx::Point p) { return surface.render().pixel(int(p.x), int(p.y)); }
};

}  // namespace

TEST_F(GradientAlertScreenTests, TheCardRisesWithItsImageOverADimmedScreen) {
    alert->titleLabel()->setText("Saved");
    alert->subtitleLabel()->setText("Your bot will remember it.");
    screen->present(alert, true);
    advance(0);
    auto& card = *alert->contentView();
    const double restingY = card.frame().minY();
    EXPECT_NEAR(card.layer().presentation()->affineTransform().ty, 35, 0.5) << "starts 35 points down";
    advance(0.25);
    const double midway = card.layer().presentation()->affineTransform().ty;
    EXPECT_GT(midway, 0.5);
    EXPECT_LT(midway, 34.5);
    advance(0.5);
    EXPECT_EQ(card.transform(), gfx::AffineTransform::identity());
    EXPECT_EQ(alert->imageView()->transform(), gfx::AffineTransform::identity());
    EXPECT_DOUBLE_EQ(card.frame().minY(), restingY);

    const auto frame = onScreen(card);
    EXPECT_EQ(frame.minX(), 15);
    EXPECT_EQ(frame.width(), 390 - 30);
    EXPECT_NEAR(frame.midY(), 422, 0.5) << "centred on the screen";
    EXPECT_EQ(alert->imageView()->frame(), (gfx::Rect{0, 0, 390 - 30 - 60, 150}));
    EXPECT_DOUBLE_EQ(onScreen(*alert->titleLabel()).minY(), frame.minY() + 10 + 150 + 17);
    EXPECT_TRUE(popupColourNear(pixel({5, 5}), gfx::Color::rgb(0.4, 0.4, 0.4))) << "white under black at 0.6";
    EXPECT_TRUE(popupColourNear(pixel({frame.midX(), frame.minY() + 2}), gfx::Color::hex(0xFE9E98)));
    EXPECT_TRUE(popupColourNear(pixel({frame.midX(), frame.maxY() - 2}), gfx::Color::hex(0x7A5E9C)));

    tap({frame.midX(), frame.midY()});
    EXPECT_EQ(outsideTaps, 0) << "a tap on the card is the card's";
    tap({195, 30});
    EXPECT_EQ(outsideTaps, 1);
}

TEST_F(GradientAlertScreenTests, WithoutAnimationItShowsInPlaceAndNeverRisesAgain) {
    alert->isBackgroundDimmed = false;
    screen->present(alert, false);
    advance(0);
    EXPECT_EQ(alert->contentView()->transform(), gfx::AffineTransform::identity());
    EXPECT_EQ(alert->imageView()->transform(), gfx::AffineTransform::identity());
    EXPECT_TRUE(popupColourNear(pixel({5, 5}), gfx::Color::white())) << "not dimmed when told so";
    EXPECT_EQ(alert->imageView()->frame().height(), 150) << "the image keeps its room without texts";

    alert->viewWillAppear(true);
    advance(0);
    EXPECT_EQ(alert->contentView()->transform(), gfx::AffineTransform::identity()) << "no second entrance";
}

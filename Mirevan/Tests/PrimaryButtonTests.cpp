#include <Mirevan/Utilities/DesignSystem/PrimaryButton.h>
#include <MirevanUIKit/SpinnerView.h>

#include <Runtime/ManualClock.h>
#include <Runtime/RunLoop.h>
#include <UI/Kit/CAGradientLayer.h>
#include <UI/Kit/Layout/ViewLayout.h>
#include <UI/Kit/UIWindow.h>

#include <gtest/gtest.h>

using namespace mirevan;
using DesignSystem::Components::PrimaryButton;
namespace gfx = platform::gfx;
namespace ui = platform::ui;
using PointerKind = platform::ui::PointerEvent::Kind;

namespace {

// An onboarding step: a black screen with the standard button placed at its bottom by constraints.
class PrimaryButtonTests : public ::testing::Test {
protected:
    platform::ManualClockScope clock;
    ui::Window surface{ui::Window::Configuration{{390, 300}, 1, {}}};
    std::shared_ptr<ui::UIWindow> window = std::make_shared<ui::UIWindow>(surface);
    std::shared_ptr<ui::UIView> screen = std::make_shared<ui::UIView>(gfx::Rect{0, 0, 390, 300});
    std::shared_ptr<PrimaryButton> button = PrimaryButton::makeDefault(HapticEvent::buttonMain());

    void SetUp() override {
        screen->setBackgroundColor(gfx::Color::black());
        window->addSubview(screen);
        button->setTitle("Continue");
        screen->addSubview(button);
        button->translatesAutoresizingMaskIntoConstraints = false;
        const auto s = ui::anchors(*screen);
        const auto b = ui::anchors(*button);
        ui::LayoutConstraint::activate({b.centerX.equalTo(s.centerX), b.bottom.equalTo(s.bottom, -40)});
        advance(0);
    }
    void advance(double seconds) {
        clock->advance(seconds);
        platform::RunLoop::main()->runUntilIdle();
        window->layoutAndDisplay();
    }
    gfx::Rect frame() { return button->convert(button->bounds(), screen.get()); }
    gfx::Color pixel(gfx::Point p) { return surface.render().pixel(int(p.x), int(p.y)); }
};

bool primarySameRgb(gfx::Color a, gfx::Color b) {
    return std::abs(a.r - b.r) < 0.03 && std::abs(a.g - b.g) < 0.03 && std::abs(a.b - b.b) < 0.03;
}

}  // namespace

TEST_F(PrimaryButtonTests, TheDefaultButtonDrawsItsGradientPerStateInsideRoundedCorners) {
    const auto f = frame();
    EXPECT_EQ(f.height(), 54);
    EXPECT_EQ(button->layer().cornerRadius(), 24) << "not fully round";
    const gfx::Point top{f.minX() + 40, f.minY() + 1}, bottom{f.minX() + 40, f.maxY() - 1};
    EXPECT_TRUE(primarySameRgb(pixel(top), gfx::Color::white()));
    EXPECT_TRUE(primarySameRgb(pixel(bottom), gfx::Color::hex(0xD9D9D9)));
    EXPECT_TRUE(primarySameRgb(pixel({f.minX() + 1, f.minY() + 1}), gfx::Color::black()))
        << "the corner is cut";

    window->sendPointer({PointerKind::down, 0, f.center(), clock->uptime()});
    advance(0);
    EXPECT_TRUE(primarySameRgb(pixel(top), gfx::Color::hex(0xF2F2F2)));
    EXPECT_TRUE(primarySameRgb(pixel(bottom), gfx::Color::hex(0xCCCCCC)));
    window->sendPointer({PointerKind::up, 0, f.center(), clock->uptime()});
    advance(0);
    EXPECT_TRUE(primarySameRgb(pixel(top), gfx::Color::white()));

    // Disabled: faded, the gradient as it was.
    button->setEnabled(false);
    EXPECT_EQ(button->alpha(), 0.2);
    EXPECT_EQ(button->gradientLayer().colors(),
              (std::vector<gfx::Color>{gfx::Color::white(), gfx::Color::hex(0xD9D9D9)}));
    button->setEnabled(true);
    EXPECT_EQ(button->alpha(), 1);
}

TEST_F(PrimaryButtonTests, MissingGradientsFallBackToNormalThenToWhite) {
    PrimaryButton plain;
    EXPECT_EQ(plain.gradientLayer().colors(),
              (std::vector<gfx::Color>{gfx::Color::white(), gfx::Color::white()}));
    plain.gradientColors[ui::UIControlState::normal] = {gfx::Color::red(), gfx::Color::blue()};
    plain.setHighlighted(true);
    EXPECT_EQ(plain.gradientLayer().colors(),
              (std::vector<gfx::Color>{gfx::Color::red(), gfx::Color::blue()}));

    plain.setTitle("Go");
    EXPECT_EQ(plain.intrinsicContentSize().width, 90) << "a short title still gets the minimum width";
    plain.setFrame({0, 0, 120, 44});
    plain.layoutIfNeeded();
    EXPECT_EQ(plain.layer().cornerRadius(), 19);
}

TEST_F(PrimaryButtonTests, LoadingShrinksToASquareWithATurningSpinnerAndTheShadowWaits) {
    button->setShadowVisible(true);
    button->setLoading(true);
    button->setLoading(true);  // once is enough
    EXPECT_EQ(button->intrinsicContentSize(), (gfx::Size{54, 54}));
    EXPECT_FALSE(button->isUserInteractionEnabled);
    EXPECT_TRUE(button->spinnerView()->isCycling());
    EXPECT_EQ(button->layer().shadowOpacity(), 0) << "off while the size animates";

    advance(0.05);
    EXPECT_EQ(button->layer().shadowOpacity(), 0);
    advance(0.1);
    EXPECT_EQ(button->layer().shadowOpacity(), 1);
    EXPECT_EQ(frame().size, (gfx::Size{54, 54}));
    EXPECT_EQ(button->titleLabel()->alpha(), 0);
    EXPECT_EQ(button->spinnerView()->alpha(), 1);
    EXPECT_EQ(button->spinnerView()->frame().size, (gfx::Size{18, 18}));

    button->setLoading(false);
    advance(0.2);
    EXPECT_TRUE(button->isUserInteractionEnabled);
    EXPECT_FALSE(button->spinnerView()->isCycling());
    EXPECT_EQ(button->titleLabel()->alpha(), 1);
    EXPECT_GT(frame().width(), 54);

    PrimaryButton idle;
    idle.setLoading(false);
    EXPECT_EQ(idle.spinnerView()->superview(), nullptr) << "leaving a state it is not in does nothing";
}

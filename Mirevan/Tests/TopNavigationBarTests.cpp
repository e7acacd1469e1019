#include <Mirevan/GeneralEntities/GeneralViews/TopNavigationBar.h>

#include <MirevanUIKit/HapticController.h>

#include <Runtime/ManualClock.h>
#include <Runtime/RunLoop.h>
#include <UI/Kit/Layout/ViewLayout.h>
#include <UI/Kit/UIWindow.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace mirevan;
using DesignSystem::Components::NavigationButton;
using DesignSystem::Components::TopNavigationBar;
namespace gfx = platform::gfx;
namespace ui = platform::ui;

namespace {

using BarPointerKind = platform::ui::PointerEvent::Kind;

// Counts the haptic sounds played, in place of the app's player.
class TopBarSoundCounter final : public HapticSoundsPlayer {
public:
    int plays = 0;
    void play(const HapticEvent::SoundResource&) override { ++plays; }
};

// A screen of the app's navigation container: the bar across the top of a 390-point window.
class TopNavigationBarTests : public ::testing::Test {
protected:
    platform::ManualClockScope clock;
    ui::Window surface{ui::Window::Configuration{{390, 300}, 1, {}}};
    std::shared_ptr<ui::UIWindow> window = std::make_shared<ui::UIWindow>(surface);
    std::shared_ptr<TopNavigationBar> bar = std::make_shared<TopNavigationBar>(20);
    std::shared_ptr<TopBarSoundCounter> sounds = std::make_shared<TopBarSoundCounter>();
    std::shared_ptr<HapticSoundsPlayer> previousSounds = HapticController::shared().soundsPlayer();

    void SetUp() override {
        HapticController::shared().setSoundsPlayer(sounds);
        window->addSubview(bar);
        bar->translatesAutoresizingMaskIntoConstraints = false;
        const auto w = ui::anchors(*window);
        const auto b = ui::anchors(*bar);
        ui::LayoutConstraint::activate(
            {b.left.equalTo(w.left), b.right.equalTo(w.right), b.top.equalTo(w.top)});
        bar->titleLabel()->setText("Interests");
        advance();
    }
    void TearDown() override { HapticController::shared().setSoundsPlayer(previousSounds); }
    void advance() {
        platform::RunLoop::main()->runUntilIdle();
        window->layoutAndDisplay();
    }
    gfx::Rect onScreen(const std::shared_ptr<ui::UIView>& view) {
        return view->convert(view->bounds(), window.get());
    }
    void tap(gfx::Point at) {
        window->sendPointer({BarPointerKind::down, 0, at, clock->uptime()});
        window->sendPointer({BarPointerKind::up, 0, at, clock->uptime()});
        advance();
    }
};

}  // namespace

TEST_F(TopNavigationBarTests, ANewBarShowsItsTitleBetweenHiddenButtons) {
    EXPECT_TRUE(bar->leftButton()->isHidden());
    EXPECT_TRUE(bar->rightButton()->isHidden());
    const auto left = onScreen(bar->leftButton());
    EXPECT_EQ(left, (gfx::Rect{15, 20, 34, 34}));
    EXPECT_EQ(bar->frame().height(), 20 + 34 + 5) << "the height follows the inset and the button";
    EXPECT_EQ(onScreen(bar->rightButton()).maxX(), 390 - 15);
    EXPECT_DOUBLE_EQ(onScreen(bar->titleLabel()).midX(), 195);
    EXPECT_DOUBLE_EQ(onScreen(bar->titleLabel()).midY(), left.midY());
}

TEST_F(TopNavigationBarTests, AReplacedItemRunsOnlyItsOwnActionWithOneHapticPerTouch) {
    std::vector<std::string> log;
    bar->setLeftButtonItem(
        TopNavigationBar::ButtonItem{NavigationButton::Style::closeCross, [&] { log.push_back("close"); }});
    const auto cross = bar->leftButton()->image(ui::UIControlState::normal);
    bar->setLeftButtonItem(
        TopNavigationBar::ButtonItem{NavigationButton::Style::closeBack, [&] { log.push_back("back"); }});
    advance();
    EXPECT_FALSE(bar->leftButton()->isHidden());
    EXPECT_NE(bar->leftButton()->image(ui::UIControlState::normal), cross) << "the back arrow now";

    tap(onScreen(bar->leftButton()).center());
    EXPECT_EQ(log, (std::vector<std::string>{"back"}));
    EXPECT_EQ(sounds->plays, 1);

    // The touch area reaches 5 points beyond the button.
    const auto button = onScreen(bar->leftButton());
    tap({button.maxX() + 4, button.midY()});
    EXPECT_EQ(log.size(), 2u);

    bar->setLeftButtonItem(std::nullopt);
    EXPECT_TRUE(bar->leftButton()->isHidden());
}

TEST(NavigationButtonTests, TheButtonIsAtLeast34PointsAndReloadsItsImageOnlyForANewStyle) {
    NavigationButton button;
    EXPECT_EQ(button.style(), NavigationButton::Style::closeCross);
    EXPECT_EQ(button.intrinsicContentSize(), (gfx::Size{34, 34})) << "a 24-point glyph";
    const auto cross = button.image(ui::UIControlState::normal);
    button.setStyle(NavigationButton::Style::closeCross);
    EXPECT_EQ(button.image(ui::UIControlState::normal), cross);

    button.setImage(ui::UIImage(gfx::Image(40, 20)));
    EXPECT_EQ(button.intrinsicContentSize(), (gfx::Size{40, 20})) << "a larger image gives its own size";
}

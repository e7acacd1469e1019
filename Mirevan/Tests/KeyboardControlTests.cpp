#include <Mirevan/Utilities/DesignSystem/KeyboardControl.h>

#include <Runtime/ManualClock.h>
#include <Runtime/RunLoop.h>
#include <UI/Kit/Controllers/InputAccessoryHost.h>
#include <UI/Kit/UIControls.h>
#include <UI/Kit/UIScrollView.h>
#include <UI/Kit/UIWindow.h>

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

using namespace mirevan;
namespace gfx = platform::gfx;
namespace ui = platform::ui;

namespace {

using KeyboardMove = std::tuple<gfx::Rect, bool, bool>;

// A chat-like screen on an 800-point window whose keyboard is 300 points high: its top sits at 500
// once shown. The field edits near the top; drags start on the screen's empty middle.
class KeyboardControlTests : public ::testing::Test {
protected:
    platform::ManualClockScope clock;
    ui::Window surface{ui::Window::Configuration{{390, 800}, 1, {0, 0, 0, 0}}};
    std::shared_ptr<ui::UIWindow> window = std::make_shared<ui::UIWindow>(surface);
    ui::InputAccessoryHost accessoryHost{*window, window->keyboard()};
    std::shared_ptr<ui::UIView> screen = std::make_shared<ui::UIView>(gfx::Rect{0, 0, 390, 800});
    std::shared_ptr<ui::UITextField> field = std::make_shared<ui::UITextField>(gfx::Rect{20, 100, 350, 40});
    std::unique_ptr<KeyboardControl> control;

    void SetUp() override {
        window->keyboard().setPreferredHeight(300);
        window->addSubview(screen);
        screen->addSubview(field);
        window->layoutAndDisplay();
        control = std::make_unique<KeyboardControl>(*screen);
    }
    void TearDown() override { control.reset(); }
    void advance(double seconds) {
        clock->advance(seconds);
        platform::RunLoop::main()->runUntilIdle();
        window->layoutAndDisplay();
    }
    void openKeyboard() {
        ASSERT_TRUE(field->becomeFirstResponder());
        advance(0.3);
    }
    std::shared_ptr<ui::UIView> host() const { return accessoryHost.hostView(); }
    void press(gfx::Point p) { window->sendPointer({ui::PointerEvent::Kind::down, 0, p, clock->uptime()}); }
    // Moves in 20 ms steps through the waypoints, the finger staying down.
    void moveThrough(gfx::Point from, std::vector<gfx::Point> waypoints) {
        for (auto to : waypoints) {
            for (int i = 1; i <= 5; ++i) {
                advance(0.02);
                const double k = i / 5.0;
                window->sendPointer({ui::PointerEvent::Kind::move,
                                     0,
                                     {from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k},
                                     clock->uptime()});
            }
            from = to;
        }
    }
    void lift(gfx::Point p) {
        window->sendPointer({ui::PointerEvent::Kind::up, 0, p, clock->uptime()});
        advance(0.3);  // the snap
        advance(0.3);  // the keyboard's own slide when it goes
    }
};

}  // namespace

TEST_F(KeyboardControlTests, KeyboardMovesReachTheBlocksAndThePanRecognizerLivesWhileItIsUp) {
    std::vector<KeyboardMove> constraintMoves, frameMoves;
    std::vector<std::pair<bool, bool>> completions;
    control->qz_addKeyboardControl(
        true, [&](gfx::Rect r, bool o, bool c) { frameMoves.emplace_back(r, o, c); },
        [&](gfx::Rect r, bool o, bool c) { constraintMoves.emplace_back(r, o, c); },
        [&](bool o, bool c) { completions.emplace_back(o, c); });
    EXPECT_TRUE(control->isPanning());
    EXPECT_EQ(control->qz_keyboardFrameInView(), (gfx::Rect{0, 800, 0, 0}));

    openKeyboard();
    const gfx::Rect up{0, 500, 390, 300};
    EXPECT_TRUE(control->isKeyboardOpened());
    EXPECT_EQ(control->qz_keyboardActiveInput(), field);
    ASSERT_NE(field->inputAccessoryView(), nullptr) << "an empty accessory locates the host view";
    EXPECT_EQ(field->inputAccessoryView()->frame().size, (gfx::Size{390, 0}));
    EXPECT_EQ(control->qz_keyboardActiveView(), host());
    EXPECT_EQ(control->qz_keyboardFrameInView(), up);
    EXPECT_EQ(constraintMoves, (std::vector<KeyboardMove>{{up, true, false}}));
    EXPECT_EQ(frameMoves, (std::vector<KeyboardMove>{{up, true, false}}));
    EXPECT_EQ(completions, (std::vector<std::pair<bool, bool>>{{true, false}}));
    ASSERT_NE(control->qz_keyboardPanRecognizer(), nullptr);
    EXPECT_FALSE(control->qz_keyboardPanRecognizer()->cancelsTouchesInView);

    field->resignFirstResponder();
    advance(0.3);
    const gfx::Rect down{0, 800, 390, 300};
    EXPECT_EQ(constraintMoves.back(), (KeyboardMove{down, false, true}));
    EXPECT_EQ(frameMoves.back(), (KeyboardMove{down, false, true}));
    EXPECT_EQ(completions.back(), (std::pair<bool, bool>{false, true}));
    EXPECT_EQ(control->qz_keyboardPanRecognizer(), nullptr);
    EXPECT_TRUE(screen->gestureRecognizers().empty());
    EXPECT_FALSE(control->isKeyboardOpened());
    EXPECT_EQ(control->qz_keyboardActiveView(), nullptr);
    EXPECT_EQ(control->qz_keyboardActiveInput(), nullptr);

    control->qz_removeKeyboardControl();
    frameMoves.clear();
    openKeyboard();
    EXPECT_TRUE(frameMoves.empty()) << "detached: no more keyboard notifications";
    EXPECT_TRUE(screen->gestureRecognizers().empty());
}

TEST_F(KeyboardControlTests, ReleaseKeepsOrHidesTheKeyboardByPositionAndDirection) {
    struct Case {
        const char* name;
        std::vector<gfx::Point> path;
        bool hides;
    };
    const Case cases[] = {
        {"560 moving down hides", {{195, 560}}, true},
        {"540 moving down snaps back (540 < 500 + 44)", {{195, 540}}, false},
        {"600 moving up snaps back", {{195, 680}, {195, 600}}, false},
    };
    control->qz_addKeyboardPanningWithActionHandler(nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openKeyboard();
        ASSERT_EQ(host()->frame().minY(), 500);
        press({195, 400});
        moveThrough({195, 400}, c.path);
        const auto end = c.path.back();
        EXPECT_EQ(host()->frame().minY(), end.y) << "the host follows the finger below the top";
        if (c.hides) {
            window->sendPointer({ui::PointerEvent::Kind::up, 0, end, clock->uptime()});
            advance(0.3);
            EXPECT_TRUE(control->qz_keyboardActiveView() == nullptr ||
                        control->qz_keyboardActiveView()->isHidden());
            advance(0.3);
            EXPECT_FALSE(field->isFirstResponder());
            EXPECT_FALSE(control->isKeyboardOpened());
            EXPECT_FALSE(window->keyboard().isVisible());
        } else {
            lift(end);
            EXPECT_TRUE(field->isFirstResponder());
            EXPECT_EQ(host()->frame().minY(), 500);
            EXPECT_TRUE(host()->isUserInteractionEnabled);
            EXPECT_FALSE(host()->isHidden());
            field->resignFirstResponder();
            advance(0.3);
        }
    }
}

TEST_F(KeyboardControlTests, DragsStayBetweenTheKeyboardTopAndTheBottomEdge) {
    control->qz_addKeyboardPanningWithActionHandler(nullptr);
    openKeyboard();
    press({195, 400});
    moveThrough({195, 400}, {{195, 100}});
    EXPECT_EQ(host()->frame().minY(), 500) << "never above the keyboard's top";
    moveThrough({195, 100}, {{195, 950}});
    EXPECT_EQ(host()->frame().minY(), 800) << "never below the window";
    EXPECT_TRUE(control->qz_keyboardWillRecede());
    lift({195, 950});
    EXPECT_FALSE(field->isFirstResponder());
}

TEST_F(KeyboardControlTests, TriggerOffsetPullsEarlierAndStopsHostTouchesNearTheTop) {
    control->qz_addKeyboardPanningWithActionHandler(nullptr);
    control->setQz_keyboardTriggerOffset(40);
    EXPECT_EQ(control->qz_keyboardTriggerOffset(), 40.0f);
    openKeyboard();
    press({195, 300});
    moveThrough({195, 300}, {{195, 450}});
    EXPECT_TRUE(host()->isUserInteractionEnabled) << "450 is more than 40 above the top";
    EXPECT_EQ(host()->frame().minY(), 500);
    moveThrough({195, 450}, {{195, 470}});
    EXPECT_FALSE(host()->isUserInteractionEnabled) << "within 40 of the top";
    EXPECT_EQ(host()->frame().minY(), 510) << "the keyboard is pulled 40 below the finger";
    lift({195, 470});
    EXPECT_EQ(host()->frame().minY(), 500);
}

TEST_F(KeyboardControlTests, ScrollViewGetsInteractiveDismissalAndNoOwnRecognizer) {
    auto list = std::make_shared<ui::UIScrollView>(gfx::Rect{0, 0, 390, 800});
    screen->addSubview(list);
    KeyboardControl listControl(*list);
    listControl.qz_addKeyboardPanningWithActionHandler(nullptr);
    EXPECT_EQ(list->keyboardDismissMode, ui::UIScrollViewKeyboardDismissMode::interactive);
    EXPECT_FALSE(listControl.isPanning());
    const auto before = list->gestureRecognizers().size();
    openKeyboard();
    EXPECT_TRUE(listControl.isKeyboardOpened());
    EXPECT_EQ(listControl.qz_keyboardPanRecognizer(), nullptr);
    EXPECT_EQ(list->gestureRecognizers().size(), before);
}

TEST_F(KeyboardControlTests, AnExistingAccessoryIsKeptAndTheHostFoundAtDidShow) {
    auto bar = std::make_shared<ui::UIView>(gfx::Rect{0, 0, 390, 44});
    field->setInputAccessoryView(bar);
    control->qz_addKeyboardNonpanningWithActionHandler(nullptr);
    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_EQ(field->inputAccessoryView(), bar);
    EXPECT_EQ(control->qz_keyboardActiveView(), nullptr) << "not before the keyboard is shown";
    advance(0.3);
    EXPECT_EQ(field->inputAccessoryView(), bar);
    EXPECT_EQ(control->qz_keyboardActiveView(), host());
    EXPECT_EQ(bar->superview(), host().get());
    EXPECT_EQ(control->qz_keyboardPanRecognizer(), nullptr) << "not panning";
}

TEST_F(KeyboardControlTests, TheSameObservedFrameTwiceCallsTheBlocksOnce) {
    std::vector<KeyboardMove> frameMoves, constraintMoves;
    control->qz_addKeyboardNonpanningWithFrameBasedActionHandler(
        [&](gfx::Rect r, bool o, bool c) { frameMoves.emplace_back(r, o, c); },
        [&](gfx::Rect r, bool o, bool c) { constraintMoves.emplace_back(r, o, c); });
    openKeyboard();
    frameMoves.clear();
    constraintMoves.clear();
    const gfx::Rect moved{0, 450, 390, 350};
    host()->setFrame(moved);
    control->observeValueForKeyPath("frame", *host());
    EXPECT_EQ(frameMoves, (std::vector<KeyboardMove>{{moved, false, false}}));
    EXPECT_EQ(constraintMoves, frameMoves);
    EXPECT_EQ(control->qz_previousKeyboardRect(), moved);

    host()->setHidden(true);
    host()->setFrame({0, 460, 390, 340});
    EXPECT_EQ(frameMoves.size(), 1u) << "a hidden host reports nothing";
    EXPECT_EQ(control->qz_previousKeyboardRect(), (gfx::Rect{0, 460, 390, 340}));
}

TEST_F(KeyboardControlTests, OwnRecognizerRefusesTouchesOnTheEditingInput) {
    control->qz_addKeyboardPanningWithActionHandler(nullptr);
    openKeyboard();
    auto pan = control->qz_keyboardPanRecognizer();
    ASSERT_NE(pan, nullptr);
    auto tap = std::make_shared<ui::UITapGestureRecognizer>([](ui::UIGestureRecognizer&) {});
    auto& other = *tap;
    EXPECT_TRUE(control->shouldRecognizeSimultaneously(*pan, other));
    EXPECT_FALSE(control->shouldRecognizeSimultaneously(other, other));
    EXPECT_EQ(KeyboardControl::qz_recursiveFindFirstResponder(screen.get()), field.get());

    // A drag that starts on the editing field does not pull the keyboard.
    press({195, 120});
    moveThrough({195, 120}, {{195, 700}});
    EXPECT_EQ(host()->frame().minY(), 500);
    lift({195, 700});
    EXPECT_TRUE(field->isFirstResponder());
}

TEST_F(KeyboardControlTests, SettersAnnounceTheirKeys) {
    std::vector<std::string> keys;
    control->onPropertyChange = [&](std::string_view key) { keys.emplace_back(key); };
    control->setQz_keyboardTriggerOffset(10);
    control->setQz_animationCompletionBlock([](bool, bool) {});
    control->qz_addKeyboardNonpanningWithActionHandler(nullptr);
    EXPECT_EQ(keys, (std::vector<std::string>{"qz_keyboardTriggerOffset", "qz_panning",
                                              "qz_frameBasedKeyboardDidMoveBlock",
                                              "qz_constraintBasedKeyboardDidMoveBlock"}));
}

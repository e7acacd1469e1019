#include <UI/Kit/CAAnimation.h>
#include <UI/Kit/UIViewPropertyAnimator.h>
#include <UI/Kit/UIWindow.h>

#include <Runtime/ManualClock.h>
#include <Runtime/RunLoop.h>

#include <gtest/gtest.h>

#include <cmath>

using namespace platform;
using namespace platform::ui;
namespace gfx = platform::gfx;

namespace {

class KitAnimationTests : public ::testing::Test {
protected:
    ManualClockScope clock;
    Window surface{Window::Configuration{{200, 200}, 1, {}}};
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(surface);
    std::shared_ptr<UIView> view = std::make_shared<UIView>(gfx::Rect{0, 0, 100, 100});

    void SetUp() override { window->addSubview(view); }
    void advance(double seconds) {
        clock->advance(seconds);
        RunLoop::main()->runUntilIdle();
    }
    double drawnX() { return view->layer().presentation()->position().x; }
    double drawnOpacity() { return view->layer().presentation()->opacity(); }
    double drawnScale() {
        return std::get<double>(*view->layer().presentation()->value("transform.scale.x"));
    }
};

}  // namespace

TEST_F(KitAnimationTests, ModelChangesAtOnceWhileTheDrawnValueMovesAndCompletionReportsTheEnd) {
    std::vector<bool> done;
    UIView::animate(
        1, 0, UIViewAnimationOptions::curveLinear,
        [&] {
            view->setCenter({150, 50});
        },
        [&](bool finished) { done.push_back(finished); });
    EXPECT_EQ(view->center().x, 150);  // the model is the destination
    EXPECT_DOUBLE_EQ(drawnX(), 50);
    advance(0.5);
    EXPECT_NEAR(drawnX(), 100, 1e-6);
    // The node that is drawn follows the presentation, frame by frame.
    EXPECT_NEAR(view->layer().node()->frame.midX(), 100, 2);
    EXPECT_TRUE(done.empty());
    advance(0.5);
    EXPECT_EQ(done, std::vector<bool>{true});
    EXPECT_DOUBLE_EQ(view->layer().node()->frame.midX(), 150);
    EXPECT_TRUE(view->layer().animationKeys().empty());
}

TEST_F(KitAnimationTests, CompletionFlagsTellInterruptedAnimationsFromFinishedOnes) {
    struct Case {
        const char* name;
        std::function<void(UIView&)> interrupt;
        std::vector<bool> expected;  // the first animation's flag, then the second's if any
    };
    std::vector<Case> cases = {
        {"runs to its end", [](UIView&) {}, {true}},
        {"replaced by a later animation of the same property",
         [](UIView& v) { UIView::animate(1, [&] {
                             v.setCenter({0, 0});
                         }); },
         {false, true}},
        {"removed", [](UIView& v) { v.layer().removeAllAnimations(); }, {false}},
        {"another property animating alongside",
         [](UIView& v) { UIView::animate(1, [&] { v.setAlpha(0.5); }); },
         {true, true}},
    };
    for (auto& c : cases) {
        view->setCenter({50, 50});
        view->setAlpha(1);
        std::vector<bool> flags;
        UIView::animate(
            1,
            [&] {
                view->setCenter({150, 50});
            },
            [&](bool f) { flags.push_back(f); });
        advance(0.25);
        UIView::animate(
            1, [&] { c.interrupt(*view); }, [&](bool f) { flags.push_back(f); });
        advance(2);
        // The second block's completion runs too (at once when it animated nothing).
        auto expected = c.expected;
        if (expected.size() == 1) expected.push_back(true);
        std::sort(flags.begin(), flags.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(flags, expected) << c.name;
    }
}

TEST_F(KitAnimationTests, DelayHoldsTheStartValueAndZeroDurationAppliesAtOnce) {
    std::vector<bool> done;
    UIView::animate(
        0.5, 1, UIViewAnimationOptions::curveLinear, [&] { view->setAlpha(0); },
        [&](bool f) { done.push_back(f); });
    advance(0.9);
    EXPECT_DOUBLE_EQ(drawnOpacity(), 1);
    advance(0.35);
    EXPECT_NEAR(drawnOpacity(), 0.5, 1e-6);
    advance(0.25);
    EXPECT_EQ(done, std::vector<bool>{true});

    done.clear();
    UIView::animate(
        0, [&] { view->setAlpha(1); }, [&](bool f) { done.push_back(f); });
    EXPECT_DOUBLE_EQ(drawnOpacity(), 1);
    EXPECT_TRUE(done.empty());  // completions never run inside the call
    RunLoop::main()->runUntilIdle();
    EXPECT_EQ(done, std::vector<bool>{true});
}

TEST_F(KitAnimationTests, KeyframesPlaceEachChangeAtItsRelativeTime) {
    // Pops a view in: invisible and tiny at once, then grown past full size, then settled.
    view->setAlpha(1);
    bool done = false;
    UIView::animateKeyframes(
        0.4, 0, UIViewAnimationOptions::none,
        [&] {
            UIView::addKeyframe(0, 0, [&] {
                view->setAlpha(0);
                view->setTransform(gfx::AffineTransform::scale(0.01, 0.01));
            });
            UIView::addKeyframe(0, 0.75, [&] {
                view->setAlpha(1);
                view->setTransform(gfx::AffineTransform::scale(1.05, 1.05));
            });
            UIView::addKeyframe(0.75, 0.25, [&] { view->setTransform({}); });
        },
        [&](bool f) { done = f; });

    struct Sample {
        double time, opacity, scale;
    };
    double start = clock->uptime();
    for (auto s :
         {Sample{0, 0, 0.01}, Sample{0.15, 0.5, 0.53}, Sample{0.3, 1, 1.05}, Sample{0.35, 1, 1.025}}) {
        advance(start + s.time - clock->uptime());
        EXPECT_NEAR(drawnOpacity(), s.opacity, 1e-6) << s.time;
        EXPECT_NEAR(drawnScale(), s.scale, 1e-6) << s.time;
    }
    advance(0.1);
    EXPECT_TRUE(done);
    EXPECT_DOUBLE_EQ(drawnScale(), 1);
}

TEST_F(KitAnimationTests, SpringsOvershootWhenUnderdampedAndSettleAtTheEnd) {
    auto peak = [&](double ratio) {
        view->setCenter({50, 50});
        UIView::animate(1, 0, ratio, 0, UIViewAnimationOptions::none, [&] { view->setCenter({150, 50}); });
        double highest = 0;
        for (int i = 0; i < 60; ++i) {
            advance(1.0 / 60);
            highest = std::max(highest, drawnX());
        }
        advance(0.01);
        EXPECT_DOUBLE_EQ(drawnX(), 150);
        return highest;
    };
    EXPECT_GT(peak(0.3), 160);
    EXPECT_LE(peak(1), 150 + 1e-9);
}

TEST_F(KitAnimationTests, CrossDissolveFadesTheOldLookOut) {
    view->setBackgroundColor(gfx::Color::red());
    bool done = false;
    UIView::transition(
        *view, 1, UIViewAnimationOptions::transitionCrossDissolve | UIViewAnimationOptions::curveLinear,
        [&] { view->setBackgroundColor(gfx::Color::blue()); }, [&](bool f) { done = f; });
    EXPECT_EQ(view->backgroundColor(), gfx::Color::blue());  // the change itself is not animated
    advance(0.5);
    auto mid = surface.render().pixel(50, 50);
    // Half red over blue.
    EXPECT_NEAR(mid.r, (gfx::Color::red().r + gfx::Color::blue().r) / 2, 0.02);
    EXPECT_NEAR(mid.b, (gfx::Color::red().b + gfx::Color::blue().b) / 2, 0.02);
    advance(0.5);
    EXPECT_TRUE(done);
    EXPECT_EQ(surface.render().pixel(50, 50).rgba8(), gfx::Color::blue().rgba8());
}

TEST_F(KitAnimationTests, AnimatingViewsTakeTouchesOnlyWhenAllowed) {
    UIView::animate(1, [&] { view->setAlpha(0.5); });
    EXPECT_EQ(window->hitTest({50, 50}, nullptr), window.get());
    advance(1);
    EXPECT_EQ(window->hitTest({50, 50}, nullptr), view.get());
    UIView::animate(1, 0, UIViewAnimationOptions::allowUserInteraction, [&] { view->setAlpha(1); });
    EXPECT_EQ(window->hitTest({50, 50}, nullptr), view.get());
}

TEST_F(KitAnimationTests, LayoutInsideAnAnimationBlockAnimatesTheNewFrames) {
    auto child = std::make_shared<UIView>(gfx::Rect{0, 0, 10, 10});
    view->addSubview(child);
    UIView::animate(1, 0, UIViewAnimationOptions::curveLinear, [&] { child->setFrame({0, 0, 50, 10}); });
    advance(0.5);
    EXPECT_NEAR(child->layer().presentation()->bounds().width(), 30, 1e-6);
    EXPECT_NEAR(child->layer().presentation()->position().x, 15, 1e-6);
}

TEST_F(KitAnimationTests, PerformWithoutAnimationSnapsInsideAnAnimationBlock) {
    UIView::animate(1, [&] {
        view->setAlpha(0.2);
        UIView::performWithoutAnimation([&] { view->setCenter({10, 10}); });
    });
    EXPECT_EQ(view->layer().animationKeys(), std::vector<std::string>{"opacity"});
    EXPECT_DOUBLE_EQ(drawnX(), 10);
}

TEST_F(KitAnimationTests, PropertyAnimatorsRunTheirBlocksUnderTheirCurveAndReportTheEnd) {
    auto animator = std::make_shared<UIViewPropertyAnimator>(1, CAMediaTimingFunction{0.5, 0, 0.7, 0});
    animator->addAnimations([&] { view->setAlpha(0); });
    std::vector<UIViewPropertyAnimator::Position> ends;
    animator->addCompletion([&](auto p) { ends.push_back(p); });
    EXPECT_DOUBLE_EQ(view->alpha(), 1);  // nothing runs before the start
    animator->startAnimation(0.5);
    EXPECT_TRUE(animator->isRunning());
    advance(1);
    // Half way through this slow-starting curve much less than half has changed.
    EXPECT_GT(drawnOpacity(), 0.6);
    advance(0.6);
    EXPECT_EQ(ends, std::vector<UIViewPropertyAnimator::Position>{UIViewPropertyAnimator::Position::end});
    EXPECT_FALSE(animator->isRunning());
}

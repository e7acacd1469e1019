#include <UI/ScrollCore.h>

#include <Runtime/ManualClock.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace platform::ui {
namespace {

struct ScrollRecorder : ScrollDelegate {
    std::vector<std::string> calls;
    std::function<void(gfx::Point&)> retarget;
    bool allowTop = true;
    void willBeginDragging(ScrollCore&) override { calls.push_back("willBegin"); }
    void willEndDragging(ScrollCore&, gfx::Point, gfx::Point& target) override {
        calls.push_back("willEnd");
        if (retarget) retarget(target);
    }
    void didEndDragging(ScrollCore&, bool decelerate) override {
        calls.push_back(decelerate ? "didEnd+decelerate" : "didEnd");
    }
    void didEndDecelerating(ScrollCore&) override { calls.push_back("didEndDecelerating"); }
    void didEndScrollingAnimation(ScrollCore&) override { calls.push_back("didEndAnimation"); }
    bool shouldScrollToTop(ScrollCore&) override { return allowTop; }
    void didScrollToTop(ScrollCore&) override { calls.push_back("didScrollToTop"); }
};

class ScrollCoreTest : public ::testing::Test {
protected:
    ScrollCoreTest() {
        core.boundsSize = {390, 844};
        core.contentSize = {390, 5000};
        core.delegate = &delegate;
    }
    void flick(double fingerDy, double offsetVelocity) {
        core.beginDragging();
        core.drag({0, fingerDy});
        core.endDragging({0, offsetVelocity});
    }
    ManualClockScope clock;
    ScrollCore core;
    ScrollRecorder delegate;
};

TEST_F(ScrollCoreTest, DecelerationEndsWhereTheRateCarriesIt) {
    struct Case {
        double rate, velocity, expectedTravel;
    };
    for (auto c : {Case{ScrollCore::kNormalDecelerationRate, 1000, 499},
                   Case{ScrollCore::kFastDecelerationRate, 1000, 99},
                   Case{ScrollCore::kNormalDecelerationRate, -1000, 0}}) {
        core.setContentOffset({0, 1000});
        core.decelerationRate = c.rate;
        delegate.calls.clear();
        flick(-100, c.velocity);  // finger up by 100: offset 1100
        EXPECT_TRUE(core.isDecelerating());
        clock->advance(0.5);
        double mid = core.contentOffset().y;
        clock->advance(10);
        double travel = c.velocity > 0 ? c.expectedTravel : -499;
        EXPECT_NEAR(core.contentOffset().y, 1100 + travel, 0.5) << c.rate;
        if (c.rate == ScrollCore::kNormalDecelerationRate && c.velocity > 0) {
            EXPECT_GT(mid, 1100 + travel * 0.5) << "fast at first, slow at the end";
        }
        EXPECT_FALSE(core.isDecelerating());
        EXPECT_EQ(delegate.calls, (std::vector<std::string>{"willBegin", "willEnd", "didEnd+decelerate",
                                                            "didEndDecelerating"}));
    }
}

TEST_F(ScrollCoreTest, DelegateMovesTheTarget) {
    delegate.retarget = [](gfx::Point& t) { t.y = std::round(t.y / 100) * 100; };
    flick(-100, 1000);  // would end at 599
    clock->advance(5);
    EXPECT_EQ(core.contentOffset().y, 600);
    // A target past the content is kept inside it.
    delegate.retarget = [](gfx::Point& t) { t.y = 1e6; };
    flick(-10, 10);
    clock->advance(20);
    EXPECT_EQ(core.contentOffset().y, 5000 - 844);
    // A target at the current offset ends the drag without deceleration.
    core.setContentOffset({0, 1000});
    delegate.calls.clear();
    delegate.retarget = [&](gfx::Point& t) { t = core.contentOffset(); };
    flick(-10, 3000);
    EXPECT_EQ(delegate.calls.back(), "didEnd");
    EXPECT_FALSE(core.isAnimating());
}

TEST_F(ScrollCoreTest, PullingPastAnEdgeResistsAndSnapsBack) {
    flick(300, 0);  // pull down at the top
    double shown = -core.contentOffset().y;
    EXPECT_GT(shown, 0);
    EXPECT_LT(shown, 300 * 0.55);
    clock->advance(ScrollCore::kSnapBackDuration + 0.05);
    EXPECT_EQ(core.contentOffset().y, 0);
    core.bounces = false;
    core.beginDragging();
    core.drag({0, 300});
    EXPECT_EQ(core.contentOffset().y, 0);
    core.endDragging({});
}

TEST_F(ScrollCoreTest, AdjustedInsetsTakeSafeAreaAndKeyboard) {
    core.contentInset = {10, 0, 20, 0};
    core.safeAreaInsets = {47, 0, 34, 0};
    EXPECT_EQ(core.adjustedContentInset(), (gfx::EdgeInsets{57, 0, 54, 0}));
    EXPECT_EQ(core.minimumContentOffset().y, -57);
    core.keyboardOverlap = 336;
    EXPECT_EQ(core.adjustedContentInset().bottom, 356) << "the keyboard covers the bottom safe area";
    EXPECT_EQ(core.maximumContentOffset().y, 5000 + 356 - 844);
    core.insetAdjustment = ScrollCore::InsetAdjustment::never;
    EXPECT_EQ(core.adjustedContentInset(), (gfx::EdgeInsets{10, 0, 356, 0}));
}

TEST_F(ScrollCoreTest, PagingTurnsOnePageByFlickOrHalfWay) {
    core.boundsSize = {390, 800};
    core.isPagingEnabled = true;
    struct Case {
        double finger, velocity, expected;
    };
    for (auto c : {Case{-100, 500, 800}, Case{-100, 50, 0}, Case{-500, 50, 800}, Case{-100, -500, 0}}) {
        core.setContentOffset({0, 0});
        flick(c.finger, c.velocity);
        clock->advance(1);
        EXPECT_EQ(core.contentOffset().y, c.expected) << c.finger << " " << c.velocity;
    }
}

TEST_F(ScrollCoreTest, ScrollToTopAndDisabledScrolling) {
    core.safeAreaInsets = {47, 0, 34, 0};
    core.setContentOffset({0, 2000});
    delegate.allowTop = false;
    EXPECT_FALSE(core.scrollToTop());
    delegate.allowTop = true;
    EXPECT_TRUE(core.scrollToTop());
    clock->advance(ScrollCore::kAnimationDuration + 0.05);
    EXPECT_EQ(core.contentOffset().y, -47);
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"didEndAnimation", "didScrollToTop"}));
    core.isScrollEnabled = false;
    flick(-300, 1000);
    EXPECT_EQ(core.contentOffset().y, -47);
}

TEST_F(ScrollCoreTest, IndicatorShowsWhileScrollingThenHides) {
    EXPECT_FALSE(core.verticalIndicatorFrame());
    core.beginDragging();
    core.drag({0, -(5000 - 844) / 2.0});
    auto f = core.verticalIndicatorFrame();
    ASSERT_TRUE(f);
    EXPECT_NEAR(f->height(), (844 - 6) * 844 / 5000.0, 0.01);
    EXPECT_NEAR(f->midY(), 422, 0.01) << "halfway down the track";
    core.endDragging({});
    clock->advance(ScrollCore::kIndicatorFadeDelay + 0.05);
    EXPECT_FALSE(core.verticalIndicatorFrame());
    EXPECT_FALSE(core.horizontalIndicatorFrame()) << "content as wide as the view";
}

}  // namespace
}  // namespace platform::ui

#include <UI/Kit/UIScrollView.h>
#include <UI/Kit/UIWindow.h>

#include <Runtime/ManualClock.h>
#include <Runtime/RunLoop.h>

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::ui;
namespace gfx = platform::gfx;
using Kind = PointerEvent::Kind;

namespace {

class KitScrollViewTests : public ::testing::Test {
protected:
    ManualClockScope clock;
    Window surface{Window::Configuration{{300, 400}, 1, {}}};
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(surface);
    std::shared_ptr<UIScrollView> scroll = std::make_shared<UIScrollView>(gfx::Rect{0, 0, 300, 400});

    void SetUp() override {
        scroll->setContentSize({300, 2000});
        window->addSubview(scroll);
        window->layoutAndDisplay();
    }
    void advance(double seconds) {
        clock->advance(seconds);
        RunLoop::main()->runUntilIdle();
    }
    void drag(gfx::Point from, gfx::Point to, int steps, double duration) {
        window->sendPointer({Kind::down, 0, from, clock->uptime()});
        for (int i = 1; i <= steps; ++i) {
            advance(duration / steps);
            window->sendPointer({Kind::move, 0, from + (to - from) * (double(i) / steps), clock->uptime()});
        }
        window->sendPointer({Kind::up, 0, to, clock->uptime()});
    }
};

}  // namespace

TEST_F(KitScrollViewTests, DraggingMovesTheBoundsAndTheDelegateSteersTheLanding) {
    struct Snap : UIScrollViewDelegate {
        int scrolls = 0;
        bool ended = false;
        void scrollViewDidScroll(UIScrollView&) override { ++scrolls; }
        void scrollViewWillEndDragging(UIScrollView&, gfx::Point velocity, gfx::Point& target) override {
            EXPECT_GT(velocity.y, 0);  // the content moves up: offsets grow
            target.y = std::round(target.y / 100) * 100;
        }
        void scrollViewDidEndDecelerating(UIScrollView&) override { ended = true; }
    };
    auto snapOwner = std::make_shared<Snap>();
    Snap& snap = *snapOwner;
    scroll->setDelegate(snapOwner);
    auto row = std::make_shared<UIView>(gfx::Rect{0, 500, 300, 50});
    scroll->addSubview(row);

    drag({150, 350}, {150, 150}, 10, 0.2);  // a flick upwards
    EXPECT_GT(scroll->contentOffset().y, 150);
    EXPECT_EQ(scroll->bounds().origin, scroll->contentOffset());
    advance(5);
    EXPECT_TRUE(snap.ended);
    EXPECT_GT(snap.scrolls, 10);
    double landed = scroll->contentOffset().y;
    EXPECT_DOUBLE_EQ(landed, std::round(landed / 100) * 100);
    EXPECT_LE(landed, 1600);  // within the content

    // What scrolled into view is found where it is drawn.
    scroll->setContentOffset({0, 450});
    EXPECT_EQ(window->hitTest({10, 60}, nullptr), row.get());
    EXPECT_EQ(row->layer().node()->frameInRoot().minY(), 50);
}

TEST_F(KitScrollViewTests, IndicatorsRunInsideTheirInsetsWhileScrollingAndFadeAfter) {
    auto bar = [&] {
        for (auto& l : scroll->layer().sublayers())
            if (l->node()->accessibilityIdentifier == "scroll.indicator.vertical") return l;
        return std::shared_ptr<CALayer>();
    }();
    ASSERT_TRUE(bar);
    EXPECT_FALSE(scroll->verticalScrollIndicatorFrame()) << "nothing shows at rest";
    EXPECT_FALSE(scroll->horizontalScrollIndicatorFrame());

    scroll->setContentInset({100, 0, 0, 0});  // moves the content, not the track
    scroll->setVerticalScrollIndicatorInsets({50, 0, 30, 0});
    window->sendPointer({Kind::down, 0, {150, 300}, clock->uptime()});
    for (int i = 1; i <= 5; ++i) {
        advance(0.1);
        window->sendPointer({Kind::move, 0, {150, 300 - 40.0 * i}, clock->uptime()});
    }
    auto during = scroll->verticalScrollIndicatorFrame();
    ASSERT_TRUE(during);
    EXPECT_NEAR(bar->frame().minY(), during->minY(), 1e-9) << "drawn where it is reported";
    EXPECT_NEAR(bar->frame().height(), during->height(), 1e-9);
    EXPECT_EQ(bar->presentation()->opacity(), 1);
    EXPECT_DOUBLE_EQ(during->minX(), 300 - 3 - 3);
    const double offset = scroll->contentOffset().y;
    EXPECT_GT(during->minY(), offset + 50) << "in the content's coordinates, below the top inset";
    advance(1);  // the finger rests: still shown
    EXPECT_TRUE(scroll->verticalScrollIndicatorFrame());
    window->sendPointer({Kind::up, 0, {150, 100}, clock->uptime()});
    advance(5);
    EXPECT_FALSE(scroll->verticalScrollIndicatorFrame());
    EXPECT_EQ(bar->presentation()->opacity(), 0);

    scroll->flashScrollIndicators();
    advance(ScrollCore::kIndicatorFadeDelay - 0.1);
    EXPECT_TRUE(scroll->verticalScrollIndicatorFrame());
    advance(0.2);
    EXPECT_FALSE(scroll->verticalScrollIndicatorFrame());
    double fading = bar->presentation()->opacity();
    EXPECT_GT(fading, 0);
    EXPECT_LT(fading, 1);
    advance(0.5);
    EXPECT_EQ(bar->presentation()->opacity(), 0);

    // At the end of the content the indicator ends above the bottom inset.
    scroll->setContentOffset({0, 1600});
    scroll->flashScrollIndicators();
    ASSERT_TRUE(scroll->verticalScrollIndicatorFrame());
    EXPECT_DOUBLE_EQ(scroll->verticalScrollIndicatorFrame()->maxY(), 1600 + 400 - 30 - 3);
    scroll->setShowsVerticalScrollIndicator(false);
    scroll->flashScrollIndicators();
    EXPECT_FALSE(scroll->verticalScrollIndicatorFrame());
}

TEST_F(KitScrollViewTests, IndicatorTrackFollowsTheSafeAreaOnlyWhenAdjustedAutomatically) {
    Window notched{Window::Configuration{{300, 400}, 1, {40, 0, 20, 0}}};
    auto w = std::make_shared<UIWindow>(notched);
    auto s = std::make_shared<UIScrollView>(gfx::Rect{0, 0, 300, 400});
    s->setContentSize({300, 2000});
    w->addSubview(s);
    w->layoutAndDisplay();
    s->setContentOffset({0, -40});
    s->flashScrollIndicators();
    ASSERT_TRUE(s->verticalScrollIndicatorFrame());
    EXPECT_DOUBLE_EQ(s->verticalScrollIndicatorFrame()->minY(), -40 + 40 + 3)
        << "rests at -40, the safe area's top";
    s->setAutomaticallyAdjustsScrollIndicatorInsets(false);
    EXPECT_DOUBLE_EQ(s->verticalScrollIndicatorFrame()->minY(), -40 + 3);
}

#include "HostFixture.h"

using namespace platform::ui;
using namespace platform::ui::testing;

namespace {

std::vector<int> rowNumbers(int n) {
    std::vector<int> v(std::size_t(n), 0);
    for (int i = 0; i < n; ++i) v[std::size_t(i)] = i;
    return v;
}

std::string rowId(int i) {
    return "row" + std::to_string(i);
}

// Rows of 50 points, flush, each with its index as id.
AnyView rows(int count) {
    return VStack(HorizontalAlignment::leading, 0.0, {ForEach(rowNumbers(count), [](int i) {
                      return Text(rowId(i)) | frame(std::nullopt, 50.0) | accessibilityIdentifier(rowId(i)) |
                             id(i);
                  })});
}

// The viewport of a full-screen scroll view: the safe area, 47 to 810.
constexpr double kTop = 47, kBottom = 810;

class ScrollViewTest : public HostFixture {
protected:
    // Hosts `content` in a scroll view and keeps hold of its scroll core.
    void hostScroll(AnyView content, std::function<void(ScrollCore&)> configure = {}) {
        host(ScrollView(std::move(content)) | introspectScrollView([this, configure](ScrollCore& c) {
                 core = &c;
                 if (configure) configure(c);
             }));
        settle();
        ASSERT_NE(core, nullptr);
    }
    // A flick up: 200 points in 0.1 s, of which the first 20 are the touch slop; 2000 points/s at release.
    void flickUp() { driver().drag({195, 600}, {195, 400}, 0.1, 10); }
    ScrollCore* core = nullptr;
};

struct Snapper : ScrollDelegate {
    double step = 100;
    void willEndDragging(ScrollCore&, Point, Point& target) override {
        target.y = std::round(target.y / step) * step;
    }
};

TEST_F(ScrollViewTest, FlickDeceleratesToWhereItsVelocityCarries) {
    // 180 points dragged, then 2000 points/s carried by rate / (1 - rate) / 1000 seconds.
    struct Case {
        int rows;
        double rate;
        double expected;
    } cases[] = {
        {200, ScrollCore::kNormalDecelerationRate, 180 + 998},
        {200, ScrollCore::kFastDecelerationRate, 180 + 198},
        {30, ScrollCore::kNormalDecelerationRate, 30 * 50 - (kBottom - kTop)},  // stops at the end
    };
    for (const auto& c : cases) {
        core = nullptr;
        hostScroll(rows(c.rows), [rate = c.rate](ScrollCore& s) { s.decelerationRate = rate; });
        flickUp();
        EXPECT_TRUE(core->isDecelerating());
        driver().advance(5);
        EXPECT_FALSE(core->isDecelerating());
        EXPECT_NEAR(core->contentOffset().y, c.expected, 0.5) << c.rows << " rows at rate " << c.rate;
        // The content is laid out at the offset: row 10 is 500 points into it.
        EXPECT_NEAR(driver().frame(rowId(10)).minY(), kTop + 500 - c.expected, 0.5);
    }
}

TEST_F(ScrollViewTest, DelegateMovesTheTargetOffset) {
    Snapper snapper;
    hostScroll(rows(200), [&snapper](ScrollCore& s) { s.delegate = &snapper; });
    flickUp();
    driver().advance(5);
    EXPECT_EQ(core->contentOffset().y, 1200);  // 1178 snapped to a 100-point step
    EXPECT_EQ(driver().frame(rowId(24)).minY(), kTop);
}

TEST_F(ScrollViewTest, TouchStopsDecelerationAndWheelScrolls) {
    hostScroll(rows(200));
    flickUp();
    driver().advance(0.1);
    double caught = core->contentOffset().y;
    driver().pointer(PointerEvent::Kind::down, {195, 300});
    driver().advance(1);
    EXPECT_EQ(core->contentOffset().y, caught);
    driver().pointer(PointerEvent::Kind::up, {195, 300});

    core->setContentOffset({0, 0});
    EXPECT_TRUE(driver().scroll(Point{195, 300}, {0, 120}));
    EXPECT_EQ(core->contentOffset().y, 120);
    EXPECT_TRUE(driver().exists("scroll.indicator"));
    driver().advance(ScrollCore::kIndicatorFadeDelay);
    EXPECT_FALSE(driver().exists("scroll.indicator")) << "the indicator goes once the content rests";
    EXPECT_TRUE(driver().scroll(Point{195, 300}, {0, -1000}));
    EXPECT_EQ(core->contentOffset().y, 0) << "the wheel does not pull past the top";
}

// A carousel in a feed: a sideways drag moves the carousel, an upward one the feed.
TEST_F(ScrollViewTest, NestedScrollViewsShareTheDragByAxis) {
    ScrollCore* carousel = nullptr;
    AnyView cards = HStack(VerticalAlignment::center, 0.0,
                           {ForEach(rowNumbers(20), [](int) { return Color::blue() | frame(100, 100); })});
    hostScroll(VStack(HorizontalAlignment::leading, 0.0,
                      {ScrollView(ScrollAxes::horizontal, cards) | frame(std::nullopt, 100.0) |
                           introspectScrollView([&carousel](ScrollCore& c) { carousel = &c; }),
                       rows(100)}));
    ASSERT_NE(carousel, nullptr);
    driver().drag({300, kTop + 50}, {100, kTop + 50}, 1, 10);
    driver().advance(2);
    EXPECT_GT(carousel->contentOffset().x, 180);
    EXPECT_EQ(core->contentOffset().y, 0);

    double sideways = carousel->contentOffset().x;
    driver().drag({195, kTop + 80}, {195, kTop + 10}, 1, 10);
    driver().advance(2);
    EXPECT_EQ(carousel->contentOffset().x, sideways);
    EXPECT_GT(core->contentOffset().y, 50);  // 70 points less the slop
}

TEST_F(ScrollViewTest, LazyRowsAreBuiltForTheViewportOnly) {
    // A 300-point viewport at the top of the screen: rows up to 300 points down, not the window's 763.
    host(VStack({ScrollView(LazyVStack(LazyContent::of(
                                           rowNumbers(1000), [](int i) { return i; },
                                           [](int i) {
                                               return Text(rowId(i)) | frame(std::nullopt, 50.0) |
                                                      accessibilityIdentifier(rowId(i));
                                           }),
                                       HorizontalAlignment::leading, 0)) |
                     frame(std::nullopt, 300.0),
                 Spacer()}));
    settle();
    EXPECT_TRUE(driver().exists(rowId(5)));
    EXPECT_FALSE(driver().exists(rowId(8)));

    EXPECT_TRUE(driver().scroll(Point{195, 200}, {0, 5000}));
    EXPECT_EQ(driver().frame(rowId(100)).minY(), kTop);
    EXPECT_TRUE(driver().exists(rowId(105)));
    EXPECT_FALSE(driver().exists(rowId(0)));
    EXPECT_FALSE(driver().exists(rowId(108)));
}

TEST_F(ScrollViewTest, ReaderScrollsAnIdToAnAnchor) {
    std::optional<ScrollViewProxy> proxy;
    host(ScrollViewReader([&proxy](ScrollViewProxy p) {
        proxy = p;
        return AnyView(ScrollView(rows(100)));
    }));
    settle();
    ASSERT_TRUE(proxy);
    struct Case {
        std::optional<Point> anchor;
        double minY;  // where row 40 lands
    } cases[] = {
        {Point{0, 0}, kTop},
        {Point{0.5, 0.5}, (kTop + kBottom) / 2 - 25},
        {Point{0, 1}, kBottom - 50},
        {std::nullopt, kBottom - 50},  // from the top, the least movement shows it at the bottom
    };
    for (const auto& c : cases) {
        proxy->scrollTo(0, Point{0, 0});
        settle();
        proxy->scrollTo(40, c.anchor);
        settle();
        EXPECT_NEAR(driver().frame(rowId(40)).minY(), c.minY, 0.5);
    }
    // Already in view: the least movement is none.
    proxy->scrollTo(35);
    settle();
    EXPECT_NEAR(driver().frame(rowId(40)).minY(), kBottom - 50, 0.5);
    // Near the end the offset stops at the last row.
    proxy->scrollTo(99, Point{0, 0});
    settle();
    EXPECT_NEAR(driver().frame(rowId(99)).maxY(), kBottom, 0.5);
}

TEST_F(ScrollViewTest, ReaderFindsLazyRowsNotBuiltYet) {
    // Rows of 40, 60 and 80 points: the estimate for unbuilt rows is off until they are measured.
    std::optional<ScrollViewProxy> proxy;
    host(ScrollViewReader([&proxy](ScrollViewProxy p) {
        proxy = p;
        return AnyView(ScrollView(LazyVStack(LazyContent::of(
                                                 rowNumbers(1000), [](int i) { return i; },
                                                 [](int i) {
                                                     return Text(rowId(i)) |
                                                            frame(std::nullopt, 40.0 + (i % 3) * 20.0) |
                                                            accessibilityIdentifier(rowId(i));
                                                 }),
                                             HorizontalAlignment::leading, 0)));
    }));
    settle();
    EXPECT_FALSE(driver().exists(rowId(500)));
    proxy->scrollTo(500, Point{0, 0});
    settle();
    ASSERT_TRUE(driver().exists(rowId(500)));
    EXPECT_NEAR(driver().frame(rowId(500)).minY(), kTop, 0.5);
}

TEST_F(ScrollViewTest, ScrollToAnimatesInsideWithAnimation) {
    std::optional<ScrollViewProxy> proxy;
    host(ScrollViewReader([&proxy, this](ScrollViewProxy p) {
        proxy = p;
        return AnyView(ScrollView(rows(100)) | introspectScrollView([this](ScrollCore& c) { core = &c; }));
    }));
    settle();
    withAnimation(Animation::linear(1), [&] { proxy->scrollTo(40, Point{0, 0}); });
    settle();
    EXPECT_EQ(core->contentOffset().y, 0);
    driver().advance(0.5);
    EXPECT_NEAR(core->contentOffset().y, 1000, 2000.0 / 60);  // half way, give or take a frame
    driver().advance(0.6);
    EXPECT_EQ(core->contentOffset().y, 2000);
    EXPECT_EQ(driver().frame(rowId(40)).minY(), kTop);
}

TEST_F(ScrollViewTest, ViewportUnderTheSafeAreaGetsInsets) {
    host(ScrollView(rows(100)) | ignoresSafeArea() |
         introspectScrollView([this](ScrollCore& c) { core = &c; }));
    settle();
    EXPECT_EQ(core->adjustedContentInset().top, kTop);
    EXPECT_EQ(core->adjustedContentInset().bottom, 34);
    EXPECT_EQ(driver().frame(rowId(0)).minY(), kTop) << "the content starts below the status bar";
    driver().scroll(Point{195, 400}, {0, 1e6});
    EXPECT_EQ(driver().frame(rowId(99)).maxY(), kBottom) << "and ends above the home indicator";
}

}  // namespace

namespace {

// A finger that takes over a scroll-to's animation keeps the content where it leaves it, also
// once the content has come to rest and is laid out again.
TEST_F(ScrollViewTest, AFingerCallsOffAScrollToStillWaitingToLand) {
    std::optional<ScrollViewProxy> proxy;
    host(ScrollViewReader([&proxy](ScrollViewProxy p) {
        proxy = p;
        return AnyView(ScrollView(rows(100)));
    }));
    settle();
    ASSERT_TRUE(proxy);
    withAnimation(Animation::easeInOut(1), [&] { proxy->scrollTo(40, Point{0, 0}); });
    driver().advance(0.3);
    ASSERT_GT(driver().frame(rowId(40)).minY(), kTop + 100) << "still on its way";

    driver().drag({195, 600}, {195, 400}, 1.0, 20);
    driver().advance(3);
    double rested = driver().frame(rowId(40)).minY();
    EXPECT_GT(std::abs(rested - kTop), 50) << "where the finger left it, not at the scroll-to's target";
    viewHost().setNeedsUpdate();
    driver().advance(1);
    EXPECT_NEAR(driver().frame(rowId(40)).minY(), rested, 0.5);
}

}  // namespace

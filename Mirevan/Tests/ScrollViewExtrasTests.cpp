#include <Mirevan/Utilities/Categories/ScrollViewExtras.h>

#include <Runtime/ManualClock.h>
#include <Runtime/RunLoop.h>
#include <UI/Collection/UICollectionViewFlowLayout.h>
#include <UI/Kit/UIWindow.h>

#include <gtest/gtest.h>

using namespace mirevan;
namespace gfx = platform::gfx;
namespace ui = platform::ui;

namespace {

class ScrollExtrasTests : public ::testing::Test {
protected:
    platform::ManualClockScope clock;
    ui::Window surface{ui::Window::Configuration{{100, 200}, 1, {}}};
    std::shared_ptr<ui::UIWindow> window = std::make_shared<ui::UIWindow>(surface);
    std::shared_ptr<ui::UIScrollView> list = std::make_shared<ui::UIScrollView>(gfx::Rect{0, 0, 100, 200});

    void SetUp() override {
        list->setContentInsetAdjustmentBehavior(ui::ScrollCore::InsetAdjustment::never);
        window->addSubview(list);
    }
    void advance(double seconds) {
        clock->advance(seconds);
        platform::RunLoop::main()->runUntilIdle();
        window->layoutAndDisplay();
    }
};

// Counts the invalidations that reach it.
class ScrollExtrasCountingLayout final : public ui::UICollectionViewFlowLayout {
public:
    int invalidations = 0;
    void invalidateLayout() override {
        ++invalidations;
        UICollectionViewFlowLayout::invalidateLayout();
    }
};

class ScrollExtrasLayoutRecorder final : public QZContentViewDelegate {
public:
    std::vector<gfx::Size> sizes;
    void viewDidLayout(QZContentView& view) override { sizes.push_back(view.bounds().size); }
};

}  // namespace

TEST_F(ScrollExtrasTests, TheEndRectanglesAndTheDistanceLeftCountTheInsets) {
    list->setContentSize({300, 500});
    list->setContentInset({0, 0, 20, 10});
    advance(0);
    EXPECT_EQ(bottomRect(*list), (gfx::Rect{0, 320, 100, 200}));
    EXPECT_EQ(rightRect(*list), (gfx::Rect{210, 0, 100, 200}));
    EXPECT_EQ(scrollDistanceToBottom(*list), 320);

    scrollToBottom(*list, false);
    EXPECT_EQ(list->contentOffset().y, 320);
    EXPECT_EQ(scrollDistanceToBottom(*list), 0);
    EXPECT_EQ(visibleRect(*list), (gfx::Rect{0, 320, 100, 200}));
    scrollToRight(*list, false);
    EXPECT_EQ(list->contentOffset(), (gfx::Point{210, 0}));

    // Short content: nothing left to scroll, and its bottom rectangle starts above the content.
    list->setContentSize({100, 80});
    list->setContentInset({});
    list->setContentOffset({0, 0});
    advance(0);
    EXPECT_EQ(scrollDistanceToBottom(*list), 0);
    EXPECT_EQ(bottomRect(*list).minY(), -120);
}

TEST_F(ScrollExtrasTests, InsetsAnimateOverAThirdOfASecondWithTheirAlongsideWork) {
    // A keyboard's accessory bar fades along with the inset change, as a chat screen does it.
    auto bar = std::make_shared<ui::UIView>(gfx::Rect{0, 150, 100, 50});
    window->addSubview(bar);
    std::vector<std::string> log;
    setContentInset(
        *list, {0, 0, 40, 0}, false, [&] { log.push_back("alongside"); },
        [&](bool finished) { log.push_back(finished ? "done" : "cut"); });
    EXPECT_EQ(list->contentInset().bottom, 40);
    EXPECT_EQ(log, (std::vector<std::string>{"alongside", "done"})) << "at once without animation";

    log.clear();
    setContentInset(
        *list, {0, 0, 100, 0}, true,
        [&] {
            bar->setAlpha(0);
            log.push_back("alongside");
        },
        [&](bool finished) { log.push_back(finished ? "done" : "cut"); });
    EXPECT_EQ(list->contentInset().bottom, 100);
    EXPECT_EQ(log, (std::vector<std::string>{"alongside"}));
    advance(0.15);
    EXPECT_EQ(log.size(), 1u) << "still animating";
    EXPECT_GT(bar->layer().presentation()->opacity(), 0) << "the alongside change animates too";
    advance(0.16);
    EXPECT_EQ(log, (std::vector<std::string>{"alongside", "done"}));
}

TEST_F(ScrollExtrasTests, AReloadInvalidatesTheLayoutOnceInTheNextPassAndContentViewsReportTheirLayout) {
    auto layout = std::make_shared<ScrollExtrasCountingLayout>();
    auto grid = std::make_shared<QZCustomCollectionView>(gfx::Rect{0, 0, 100, 200}, layout);
    window->addSubview(grid);
    advance(0);
    const int before = layout->invalidations;
    grid->reloadData();
    EXPECT_TRUE(grid->shouldInvalidateLayout);
    const int afterReload = layout->invalidations;
    advance(0);
    EXPECT_EQ(layout->invalidations, afterReload + 1);
    EXPECT_FALSE(grid->shouldInvalidateLayout);
    grid->setNeedsLayout();
    advance(0);
    EXPECT_EQ(layout->invalidations, afterReload + 1) << "once per reload";
    EXPECT_GE(afterReload, before);

    auto recorder = std::make_shared<ScrollExtrasLayoutRecorder>();
    auto content = std::make_shared<QZContentView>(gfx::Rect{0, 0, 60, 40});
    content->delegate = recorder;
    window->addSubview(content);
    advance(0);
    content->setFrame({0, 0, 80, 40});
    advance(0);
    ASSERT_FALSE(recorder->sizes.empty());
    EXPECT_EQ(recorder->sizes.back(), (gfx::Size{80, 40}));
}

TEST(GestureYieldingTests, AnInnerRecognizerMakesItsKindOnEnclosingAndUnderlyingViewsWait) {
    using YieldingPan = YieldingGestureRecognizer<ui::UIPanGestureRecognizer>;
    auto parent = std::make_shared<ui::UIView>(gfx::Rect{0, 0, 200, 200});
    auto below = std::make_shared<ui::UIView>(gfx::Rect{0, 0, 100, 100});
    auto child = std::make_shared<ui::UIView>(gfx::Rect{0, 0, 100, 100});
    auto above = std::make_shared<ui::UIView>(gfx::Rect{0, 0, 100, 100});
    parent->addSubview(below);
    parent->addSubview(child);
    parent->addSubview(above);

    auto childPan = std::make_shared<YieldingPan>();
    child->addGestureRecognizer(childPan);
    const auto panOn = [](const std::shared_ptr<ui::UIView>& view) {
        auto pan = std::make_shared<YieldingPan>();
        view->addGestureRecognizer(pan);
        return pan;
    };
    auto parentPan = panOn(parent), belowPan = panOn(below), abovePan = panOn(above);
    auto parentTap = std::make_shared<ui::UITapGestureRecognizer>();
    parent->addGestureRecognizer(parentTap);
    auto plainPan = std::make_shared<ui::UIPanGestureRecognizer>();
    parent->addGestureRecognizer(plainPan);

    struct Case {
        const char* name;
        ui::UIGestureRecognizer* other;
        bool waits;
    };
    for (const auto& c : {Case{"the enclosing view's pan", parentPan.get(), true},
                          Case{"a pan on a sibling beneath", belowPan.get(), true},
                          Case{"a pan on a sibling above", abovePan.get(), false},
                          Case{"a tap on the enclosing view", parentTap.get(), false},
                          Case{"a pan of another class", plainPan.get(), false}})
        EXPECT_EQ(childPan->shouldBeRequiredToFail(*childPan, *c.other), c.waits) << c.name;
    EXPECT_FALSE(parentPan->shouldBeRequiredToFail(*parentPan, *childPan)) << "a child is not an ancestor";
    EXPECT_FALSE(isGestureRecognizerInSuperviewHierarchy(*childPan, nullptr));
    const YieldingPan loose;
    EXPECT_FALSE(isGestureRecognizerInSiblings(loose, parentPan.get())) << "a recognizer on no view";
    EXPECT_FALSE(isGestureRecognizerInSuperviewHierarchy(loose, parentPan.get()));
}

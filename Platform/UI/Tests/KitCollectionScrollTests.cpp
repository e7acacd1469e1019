#include "CollectionFixture.h"

#include <Runtime/RunLoop.h>

using namespace platform;
using namespace platform::ui;
using namespace platform::ui::testing;
namespace gfx = platform::gfx;

namespace {

class KitCollectionScrollTests : public CollectionFixture {
protected:
    void advance(double seconds) {
        clock->advance(seconds);
        RunLoop::main()->runUntilIdle();
    }
};

struct ScrollEvents : UICollectionViewDelegate {
    std::vector<std::string> calls;
    int scrolls = 0;
    void scrollViewDidScroll(UIScrollView&) override { ++scrolls; }
    void scrollViewWillBeginDragging(UIScrollView&) override { calls.push_back("begin"); }
    void scrollViewWillEndDragging(UIScrollView&, gfx::Point, gfx::Point& target) override {
        calls.push_back("willEnd");
        target.y = 1000;
    }
    void scrollViewDidEndDecelerating(UIScrollView&) override { calls.push_back("stopped"); }
};

}  // namespace

TEST_F(KitCollectionScrollTests, ScrollEventsIndicatorsAndKeyboardInsetsComeFromTheScrollView) {
    std::vector<int> numbers(200, 50);
    show(numbers);
    auto events = std::make_shared<ScrollEvents>();
    view->setDelegate(events);
    view->setVerticalScrollIndicatorInsets({0, 0, 100, 0});
    view->setAutomaticallyAdjustsScrollIndicatorInsets(false);

    pointer(PointerEvent::Kind::down, {100, 600});
    for (int i = 1; i <= 10; ++i) {
        advance(0.01);
        pointer(PointerEvent::Kind::move, {100, 600 - 30.0 * i});
    }
    auto bar = view->verticalScrollIndicatorFrame();
    ASSERT_TRUE(bar);
    EXPECT_LE(bar->maxY(), view->contentOffset().y + 844 - 100);
    pointer(PointerEvent::Kind::up, {100, 300});
    advance(5);
    EXPECT_EQ(events->calls, (std::vector<std::string>{"begin", "willEnd", "stopped"}));
    EXPECT_GT(events->scrolls, 10);
    EXPECT_EQ(view->contentOffset().y, 1000) << "the delegate steered the landing";
    EXPECT_EQ(view->indexPathsForVisibleItems().front().item, 1000 / 60);

    // The keyboard covering the bottom lets the last rows scroll above it.
    surface.setKeyboardHeight(300);
    view->setNeedsLayout();
    view->layoutIfNeeded();
    EXPECT_EQ(view->adjustedContentInset().bottom, 300);
    view->scrollToItem({0, 199}, UICollectionView::ScrollPosition::bottom, false);
    EXPECT_EQ(view->contentOffset().y, 199 * 60 + 50 + 300 - 844)
        << "the row's bottom meets the keyboard's top";
}

TEST_F(KitCollectionScrollTests, AnUpdateDuringAnotherStartsFromWhereTheCellsAreDrawn) {
    show({150, 260, 370});
    view->updateAnimation = Animation::linear(1);
    std::vector<bool> finished;
    source->sections = {{260, 150}};
    view->performBatchUpdates(
        [&] {
            view->moveItem({0, 0}, {0, 1});
            view->deleteItems({{0, 2}});
        },
        [&](bool f) { finished.push_back(f); });
    auto moving = cell(1);
    advance(0.5);
    EXPECT_DOUBLE_EQ(moving->frame().minY(), 35);

    source->sections = {{150, 260}};
    view->performBatchUpdates(
        [&] {
            view->moveItem({0, 0}, {0, 1});
        },
        [&](bool f) { finished.push_back(f); });
    EXPECT_EQ(cell(0), moving);
    EXPECT_DOUBLE_EQ(moving->frame().minY(), 35) << "no jump to the end of the first update";
    EXPECT_EQ(finished, std::vector<bool>{false});
    advance(0.5);
    EXPECT_DOUBLE_EQ(moving->frame().minY(), 17.5);
    advance(0.6);
    EXPECT_EQ(moving->frame().minY(), 0);
    EXPECT_EQ(finished, (std::vector<bool>{false, true}));
    EXPECT_EQ(visibleValues(), (std::vector<int>{150, 260}));
    EXPECT_EQ(view->subviews().size(), 2u) << "the row the first update deleted has left";
}

TEST_F(KitCollectionScrollTests, NothingAnimatesInsidePerformWithoutAnimation) {
    show({150, 260});
    auto plain = std::make_shared<UIView>(gfx::Rect{0, 0, 10, 10});
    window->addSubview(plain);
    source->sections = {{260, 150}};
    UIView::animate(1, [&] {
        UIView::performWithoutAnimation([&] {
            EXPECT_FALSE(UIView::areAnimationsEnabled());
            view->moveItem({0, 0}, {0, 1});
            UIView::animate(1, [&] { plain->setAlpha(0); });
        });
        EXPECT_TRUE(UIView::areAnimationsEnabled());
    });
    EXPECT_FALSE(view->isPerformingUpdates());
    EXPECT_EQ(cell(1)->frame().minY(), 70);
    EXPECT_EQ(plain->layer().presentation()->opacity(), 0);
}

#include "CollectionFixture.h"

#include <UI/Collection/UICollectionViewDiffableDataSource.h>
#include <UI/Collection/UICollectionViewFlowLayout.h>
#include <UI/Transaction.h>

#include <set>

namespace platform::ui::testing {
namespace {

std::vector<int> rows(int count, int height) {
    std::vector<int> v;
    for (int i = 0; i < count; ++i) v.push_back(i * 1000 + height);
    return v;
}

struct Recorder : UICollectionViewDelegate {
    std::vector<std::string> calls;
    bool allowSelect = true;
    int displayed = 0;
    bool shouldSelectItem(UICollectionView&, IndexPath) override { return allowSelect; }
    void didHighlightItem(UICollectionView&, IndexPath p) override {
        calls.push_back("highlight " + std::to_string(p.item));
    }
    void didUnhighlightItem(UICollectionView&, IndexPath p) override {
        calls.push_back("unhighlight " + std::to_string(p.item));
    }
    void didSelectItem(UICollectionView&, IndexPath p) override {
        calls.push_back("select " + std::to_string(p.item));
    }
    void didDeselectItem(UICollectionView&, IndexPath p) override {
        calls.push_back("deselect " + std::to_string(p.item));
    }
    void willDisplayCell(UICollectionView&, UICollectionViewCell&, IndexPath) override { ++displayed; }
    void didEndDisplayingCell(UICollectionView&, UICollectionViewCell&, IndexPath) override { --displayed; }
};

using CollectionViewTest = CollectionFixture;

TEST_F(CollectionViewTest, ShowsOnlyVisibleRowsAndReusesTheirCells) {
    auto recorder = std::make_shared<Recorder>();
    view->setDelegate(recorder);
    show(rows(1000, 50));  // 50 high, 60 apart
    EXPECT_EQ(view->indexPathsForVisibleItems().size(), 15u);
    EXPECT_EQ(visibleValues().front(), 50);
    EXPECT_DOUBLE_EQ(view->contentSize().height, 60000);

    std::set<UICollectionViewCell*> made;
    int prepared = 0;
    for (int step = 1; step <= 200; ++step) {
        view->setContentOffset({0, step * 25.0});
        for (auto& c : view->visibleCells()) made.insert(c.get());
    }
    for (auto* c : made) prepared += static_cast<NumberCell*>(c)->reuses;
    EXPECT_LE(made.size(), 16u) << "one screen of cells, and one more while a row crosses the edge";
    EXPECT_GT(prepared, 60) << "every reuse is prepared";
    EXPECT_EQ(recorder->displayed, static_cast<int>(view->visibleCells().size()));

    // A jump far down shows the right rows, in cells taken back from the ones scrolled away.
    view->setContentOffset({0, 30000});
    EXPECT_EQ(view->indexPathsForVisibleItems().front(), (IndexPath{0, 500}));
    EXPECT_EQ(cell(500)->value, 500050);
    EXPECT_EQ(cell(500)->frame().minY(), 30000);
    EXPECT_TRUE(made.contains(cell(500).get()));
    EXPECT_EQ(view->bounds().minY(), 30000) << "the bounds' origin is the content offset";
    window->layoutAndDisplay();
    EXPECT_EQ(cell(500)->layer().node()->frameInRoot().minY(), 0) << "drawn at the top of the window";
}

TEST_F(CollectionViewTest, DequeueingAnUnregisteredIdentifierIsAClearError) {
    try {
        view->dequeueReusableCell("missing", {0, 0});
        FAIL();
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("\"missing\""), std::string::npos);
    }
}

TEST_F(CollectionViewTest, ScrollsAnItemToEachPositionWithinTheContent) {
    show(rows(1000, 50));
    view->setContentInset({20, 0, 30, 0});  // adjusted by the window's safe area: 67 and 64
    EXPECT_EQ(view->adjustedContentInset(), (gfx::EdgeInsets{67, 0, 64, 0}));
    struct Case {
        IndexPath item;
        UICollectionView::ScrollPosition position;
        double from, expected;
    };
    using P = UICollectionView::ScrollPosition;
    for (auto c : {Case{{0, 100}, P::top, 0, 5933}, Case{{0, 100}, P::centeredVertically, 0, 5601.5},
                   Case{{0, 100}, P::bottom, 0, 5270}, Case{{0, 100}, P::none, 0, 5270},
                   Case{{0, 100}, P::none, 7000, 5933}, Case{{0, 100}, P::none, 5500, 5500},
                   Case{{0, 0}, P::bottom, 100, -67}, Case{{0, 999}, P::top, 0, 59220}}) {
        view->setContentOffset({0, c.from});
        view->scrollToItem(c.item, c.position, false);
        EXPECT_DOUBLE_EQ(view->contentOffset().y, c.expected) << c.item.item << " from " << c.from;
    }

    view->setContentOffset({0, 0});
    view->scrollToItem({0, 100}, P::top, true);
    clock->advance(0.15);
    EXPECT_GT(view->contentOffset().y, 0);
    EXPECT_LT(view->contentOffset().y, 5933);
    clock->advance(0.2);
    EXPECT_DOUBLE_EQ(view->contentOffset().y, 5933);
    EXPECT_EQ(view->indexPathsForVisibleItems().front(), (IndexPath{0, 99}))
        << "the cells follow the animated scroll (99 under the inset)";
    EXPECT_THROW(view->scrollToItem({0, 1000}, P::top, false), Error);
}

TEST_F(CollectionViewTest, BatchUpdateAnimatesFromInitialToFinalAttributes) {
    show({150, 260, 370});  // A 0-50, B 60-120, C 130-200
    auto a = cell(0), b = cell(1), c = cell(2);
    layout->calls.clear();
    std::optional<bool> finished;
    source->sections = {{440, 150, 370}};  // D 0-40, A 50-100, C 110-180
    view->performBatchUpdates(
        [&] {
            view->deleteItems({{0, 1}});
            view->insertItems({{0, 0}});
        },
        [&](bool done) { finished = done; });
    EXPECT_EQ(layout->calls, (std::vector<std::string>{"prepare", "prepareForUpdates", "finalize"}));
    EXPECT_TRUE(view->isPerformingUpdates());
    auto d = cell(0);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->value, 440);
    EXPECT_EQ(cell(1), a) << "a moved item keeps its cell";
    EXPECT_EQ(cell(2), c);

    clock->advance(0.15);  // half way along the ease-in-out curve
    EXPECT_NEAR(a->frame().minY(), 25, 1);
    EXPECT_NEAR(c->frame().minY(), 120, 1);
    EXPECT_NEAR(d->alpha(), 0.5, 0.05) << "inserted items fade in";
    EXPECT_NEAR(b->alpha(), 0.5, 0.05) << "deleted items fade out where they were";
    EXPECT_NEAR(b->frame().minY(), 60, 0.001);
    EXPECT_TRUE(b->superview()) << "still shown while it leaves";
    EXPECT_FALSE(finished);

    clock->advance(0.2);
    EXPECT_EQ(finished, true);
    EXPECT_FALSE(view->isPerformingUpdates());
    EXPECT_FALSE(b->superview());
    EXPECT_EQ(a->frame().minY(), 50);
    EXPECT_EQ(d->alpha(), 1);
    EXPECT_EQ(visibleValues(), (std::vector<int>{440, 150, 370}));
    source->sections[0].push_back(550);
    view->insertItems({{0, 3}});
    EXPECT_EQ(cell(3), b) << "the deleted item's cell is reused";
}

TEST_F(CollectionViewTest, CustomLayoutDecidesWhereInsertedRowsComeFrom) {
    show({150, 260, -60});                      // the last row is a typing indicator at 130-190
    source->sections = {{150, 260, 130, 280}};  // a row at 130-160 and the reply at 170-250 replace it
    view->performBatchUpdates([&] {
        view->deleteItems({{0, 2}});
        view->insertItems({{0, 2}, {0, 3}});
    });
    auto reply = cell(3);
    EXPECT_EQ(reply->frame().minY(), 130) << "starts where the indicator stood";
    EXPECT_EQ(reply->alpha(), 1);
    clock->advance(0.4);
    EXPECT_EQ(reply->frame().minY(), 170);
}

TEST_F(CollectionViewTest, AttributesOfTheirOwnKindShapeAppearingAndLeavingCells) {
    show({150, 260});
    source->sections = {{150, 399, 260}};  // a row of 99 under A comes from behind it
    view->insertItems({{0, 1}});
    auto control = cell(1);
    EXPECT_EQ(control->center().y, 60 + 49.5 - 50);
    EXPECT_EQ(control->alpha(), 0);
    EXPECT_EQ(control->layer().zPosition(), -1);
    EXPECT_EQ(control->transform3D().m43, -1);
    clock->advance(0.4);
    EXPECT_EQ(control->frame(), (gfx::Rect{0, 60, 390, 99}));
    EXPECT_EQ(control->alpha(), 1);
    EXPECT_EQ(control->layer().zPosition(), 0);

    source->sections = {{150, 260}};
    view->deleteItems({{0, 1}});
    clock->advance(0.15);
    EXPECT_NEAR(control->center().y, 60 + 49.5 - 25, 1) << "leaves upwards, behind A";
    EXPECT_EQ(control->layer().zPosition(), -1);
}

TEST_F(CollectionViewTest, AnUpdateThatDoesNotAddUpThrowsAndChangesNothing) {
    show({150, 260, 370});
    auto before = view->visibleCells();
    source->sections = {{150, 260, 370, 480}};
    EXPECT_THROW(view->performBatchUpdates([] {}), Error);
    EXPECT_THROW(view->deleteItems({{0, 7}}), Error);
    EXPECT_EQ(view->numberOfItems(0), 3);
    EXPECT_EQ(view->visibleCells(), before);
    view->reloadData();
    view->layoutIfNeeded();
    EXPECT_EQ(view->numberOfItems(0), 4);
}

TEST_F(CollectionViewTest, UpdatesWithoutAnimationLandAtOnce) {
    show({150, 260});
    bool done = false;
    source->sections = {{260, 150}};
    withTransaction(
        [] {
            Transaction t;
            t.disablesAnimations = true;
            return t;
        }(),
        [&] {
            view->performBatchUpdates([&] { view->moveItem({0, 0}, {0, 1}); }, [&](bool) { done = true; });
        });
    EXPECT_TRUE(done);
    EXPECT_EQ(cell(1)->value, 150);
    EXPECT_EQ(cell(1)->frame().minY(), 70);
}

TEST_F(CollectionViewTest, ScrollingKeepsTheLayoutAndResizingRenewsIt) {
    show(rows(100, 50));
    const int prepares = layout->prepares;
    view->setContentOffset({0, 500});
    EXPECT_EQ(layout->prepares, prepares);
    view->setFrame({0, 0, 300, 844});
    view->layoutIfNeeded();
    EXPECT_EQ(layout->prepares, prepares + 1);
    EXPECT_EQ(cell(10)->frame().width(), 300);
}

TEST_F(CollectionViewTest, TouchesHighlightThenSelect) {
    auto recorder = std::make_shared<Recorder>();
    view->setDelegate(recorder);
    show({150, 260, 370});
    pointer(PointerEvent::Kind::down, {10, 70});
    EXPECT_TRUE(cell(1)->isHighlighted());
    pointer(PointerEvent::Kind::up, {10, 75});
    EXPECT_FALSE(cell(1)->isHighlighted());
    EXPECT_TRUE(cell(1)->isSelected());
    tap({10, 10});
    EXPECT_EQ(recorder->calls,
              (std::vector<std::string>{"highlight 1", "unhighlight 1", "select 1", "highlight 0",
                                        "unhighlight 0", "deselect 1", "select 0"}));
    EXPECT_EQ(view->indexPathsForSelectedItems(), (std::vector<IndexPath>{{0, 0}}));

    recorder->calls.clear();
    pointer(PointerEvent::Kind::down, {10, 140});
    pointer(PointerEvent::Kind::move, {10, 160});  // a drag: no tap
    pointer(PointerEvent::Kind::up, {10, 140});
    clock->advance(1);
    view->setContentOffset({0, 0});
    recorder->allowSelect = false;
    tap({10, 140});
    EXPECT_EQ(recorder->calls,
              (std::vector<std::string>{"highlight 2", "unhighlight 2", "highlight 2", "unhighlight 2"}));

    view->allowsMultipleSelection = true;
    recorder->allowSelect = true;
    tap({10, 140});
    tap({10, 10});
    EXPECT_EQ(view->indexPathsForSelectedItems(), (std::vector<IndexPath>{{0, 2}}))
        << "a second tap deselects";

    // Selection follows its item through an update.
    source->sections = {{999, 150, 260, 370}};
    view->insertItems({{0, 0}});
    EXPECT_EQ(view->indexPathsForSelectedItems(), (std::vector<IndexPath>{{0, 3}}));
    EXPECT_TRUE(cell(3)->isSelected());
}

TEST_F(CollectionViewTest, AFingerDragsTheContentAndAFlickCarriesItOn) {
    show(rows(1000, 50));
    pointer(PointerEvent::Kind::down, {100, 600});
    for (int i = 1; i <= 10; ++i) {
        clock->advance(0.01);
        pointer(PointerEvent::Kind::move, {100, 600 - 30.0 * i});
    }
    EXPECT_FALSE(cell(10)->isHighlighted());
    EXPECT_NEAR(view->contentOffset().y, 300 - 30 - UICollectionView::kTouchSlop, 30)
        << "follows the finger after the slop";
    const double released = view->contentOffset().y;
    pointer(PointerEvent::Kind::up, {100, 300});
    clock->advance(3);
    EXPECT_GT(view->contentOffset().y, released + 500) << "3000 points a second carry on";
    // The first row whose 50 points reach below the offset.
    EXPECT_EQ(view->indexPathsForVisibleItems().front().item,
              static_cast<int>((view->contentOffset().y + 10) / 60));
    EXPECT_TRUE(view->indexPathsForSelectedItems().empty());
}

TEST_F(CollectionViewTest, UpdatesFollowTheViewAnimationTheyRunIn) {
    show({150, 260});
    source->sections = {{260, 150}};
    UIView::animate(1.0, [&] { view->moveItem({0, 0}, {0, 1}); });
    auto a = cell(1);
    clock->advance(0.5);
    EXPECT_NEAR(a->frame().minY(), 35, 1) << "half of the block's second";
    clock->advance(0.6);
    EXPECT_EQ(a->frame().minY(), 70);

    source->sections = {{150, 260}};
    UIView::setAnimationsEnabled(false);
    view->moveItem({0, 0}, {0, 1});
    UIView::setAnimationsEnabled(true);
    EXPECT_EQ(cell(0)->frame().minY(), 0);
}

// MARK: Flow layout

struct FlowSizes : UICollectionViewDelegate, UICollectionViewDelegateFlowLayout {
    std::optional<gfx::Size> sizeForItem(UICollectionView&, UICollectionViewFlowLayout&,
                                         IndexPath p) override {
        return gfx::Size{100, p.item == 1 ? 80.0 : 50.0};
    }
};

class FlowLayoutTest : public ::testing::Test {
protected:
    void show(gfx::Size viewSize, std::vector<std::vector<int>> sections) {
        // a fresh view for each shape
        source->sections = std::move(sections);
        view = std::make_shared<UICollectionView>(gfx::Rect{{0, 0}, viewSize}, flow);
        view->registerCell<NumberCell>("number");
        view->setDataSource(source);
        view->layoutIfNeeded();
    }
    gfx::Rect frame(int section, int item) { return view->layoutAttributesForItem({section, item})->frame; }

    ManualClockScope clock;
    std::shared_ptr<UICollectionViewFlowLayout> flow = std::make_shared<UICollectionViewFlowLayout>();
    std::shared_ptr<NumberSource> source = std::make_shared<NumberSource>();
    std::shared_ptr<UICollectionView> view;
};

TEST_F(FlowLayoutTest, VerticalLinesWithInsetsHeadersAndFooters) {
    flow->itemSize = {100, 50};
    flow->minimumInteritemSpacing = 10;
    flow->minimumLineSpacing = 5;
    flow->sectionInset = {10, 20, 10, 20};
    flow->headerReferenceSize = {390, 30};
    flow->footerReferenceSize = {0, 20};
    show({390, 844}, {{1, 2, 3, 4, 5, 6, 7}, {8}});
    // Three fit a line of 350; a full line spreads them, the last line keeps to the leading edge.
    EXPECT_EQ(frame(0, 0), (gfx::Rect{20, 40, 100, 50}));
    EXPECT_EQ(frame(0, 2), (gfx::Rect{270, 40, 100, 50}));
    EXPECT_EQ(frame(0, 4), (gfx::Rect{145, 95, 100, 50}));
    EXPECT_EQ(frame(0, 6), (gfx::Rect{20, 150, 100, 50}));
    auto header = view->layoutAttributesForSupplementaryElement(
        UICollectionViewFlowLayout::kElementKindSectionHeader, {1, 0});
    auto footer = view->layoutAttributesForSupplementaryElement(
        UICollectionViewFlowLayout::kElementKindSectionFooter, {0, 0});
    EXPECT_EQ(footer->frame, (gfx::Rect{0, 210, 390, 20}));
    EXPECT_EQ(header->frame, (gfx::Rect{0, 230, 390, 30}));
    EXPECT_EQ(frame(1, 0), (gfx::Rect{20, 270, 100, 50}));
    EXPECT_EQ(view->contentSize(), (gfx::Size{390, 350}));

    auto second = view->collectionViewLayout().layoutAttributesForElements({0, 95, 390, 10});
    EXPECT_EQ(second.size(), 3u) << "the second line only";
    EXPECT_TRUE(view->collectionViewLayout().layoutAttributesForElements({0, 200, 390, 10}).empty())
        << "touching edges do not meet";
    auto edge = view->collectionViewLayout().layoutAttributesForElements({0, 205, 390, 10});
    ASSERT_EQ(edge.size(), 1u) << "the inset and the footer";
    EXPECT_EQ(edge[0]->elementKind, UICollectionViewFlowLayout::kElementKindSectionFooter);
}

TEST_F(FlowLayoutTest, HorizontalColumnsAndSizesFromTheDelegate) {
    flow->scrollDirection = UICollectionViewFlowLayout::ScrollDirection::horizontal;
    flow->itemSize = {100, 50};
    show({390, 200}, {{1, 2, 3, 4, 5, 6, 7}});
    EXPECT_EQ(frame(0, 1), (gfx::Rect{0, 75, 100, 50}));
    EXPECT_EQ(frame(0, 3), (gfx::Rect{110, 0, 100, 50}));
    EXPECT_EQ(frame(0, 6), (gfx::Rect{220, 0, 100, 50}));
    EXPECT_EQ(view->contentSize(), (gfx::Size{320, 200}));

    auto sizes = std::make_shared<FlowSizes>();
    flow->scrollDirection = UICollectionViewFlowLayout::ScrollDirection::vertical;
    view->setDelegate(sizes);
    view->setFrame({0, 0, 390, 844});
    view->collectionViewLayout().invalidateLayout();
    view->layoutIfNeeded();
    EXPECT_EQ(frame(0, 0), (gfx::Rect{0, 15, 100, 50})) << "centred on a line as high as its tallest item";
    EXPECT_EQ(frame(0, 1), (gfx::Rect{145, 0, 100, 80}));
    EXPECT_EQ(frame(0, 3).minY(), 90);
}

// MARK: Diffable data source

class DiffableTest : public FlowLayoutTest {
protected:
    using Source = UICollectionViewDiffableDataSource<int, int>;
    void SetUp() override {
        flow->itemSize = {390, 50};
        flow->minimumLineSpacing = 10;
        view = std::make_shared<UICollectionView>(gfx::Rect{0, 0, 390, 844}, flow);
        view->registerCell<NumberCell>("number");
        diffable = Source::make(view, [this](UICollectionView& v, IndexPath p, const int& id) {
            auto cell = std::static_pointer_cast<NumberCell>(v.dequeueReusableCell("number", p));
            cell->value = id * 10 + version;
            ++cell->fills;
            return cell;
        });
    }
    static Source::Snapshot items(std::vector<int> ids) {
        Source::Snapshot s;
        s.appendSections({0});
        s.appendItems(ids);
        return s;
    }
    std::shared_ptr<NumberCell> cellOf(int id) {
        auto p = diffable->indexPath(id);
        return p ? std::static_pointer_cast<NumberCell>(view->cellForItem(*p)) : nullptr;
    }
    int version = 0;
    std::shared_ptr<Source> diffable;
};

TEST_F(DiffableTest, ApplyAnimatesTheDifferenceBetweenSnapshots) {
    diffable->apply(items({1, 2, 3}));
    auto one = cellOf(1), two = cellOf(2), three = cellOf(3);
    ASSERT_TRUE(one && two && three);
    bool done = false;
    diffable->apply(items({3, 1, 4}), true, [&] { done = true; });
    EXPECT_EQ(cellOf(3), three) << "moved, same cell";
    EXPECT_EQ(cellOf(1), one);
    EXPECT_EQ(cellOf(4)->value, 40);
    EXPECT_TRUE(two->superview()) << "fading out";
    EXPECT_EQ(three->frame().minY(), 120) << "starts from its old place";
    EXPECT_FALSE(done);
    clock->advance(0.35);
    EXPECT_TRUE(done);
    EXPECT_EQ(three->frame().minY(), 0);
    EXPECT_FALSE(two->superview());
    EXPECT_EQ(diffable->itemIdentifier({0, 2}), 4);
    EXPECT_EQ(diffable->snapshot().itemIdentifiers(), (std::vector<int>{3, 1, 4}));

    bool immediate = false;
    diffable->apply(items({4, 3}), false, [&] { immediate = true; });
    EXPECT_TRUE(immediate);
    EXPECT_EQ(cellOf(3)->frame().minY(), 60);
}

TEST_F(DiffableTest, ReconfigureRefillsTheCellAndReloadReplacesIt) {
    diffable->apply(items({1, 2}));
    auto one = cellOf(1), two = cellOf(2);
    version = 1;
    auto s = diffable->snapshot();
    s.reconfigureItems({1});
    s.reloadItems({2});
    diffable->apply(s);
    EXPECT_EQ(cellOf(1), one);
    EXPECT_EQ(one->value, 11);
    EXPECT_EQ(one->fills, 2);
    EXPECT_EQ(one->reuses, 0) << "not handed out as a reused cell";
    EXPECT_NE(cellOf(2), two);
    EXPECT_EQ(cellOf(2)->value, 21);
    clock->advance(0.35);
    EXPECT_FALSE(two->superview());
    EXPECT_TRUE(diffable->snapshot().reconfiguredItemIdentifiers().empty());
}

}  // namespace
}  // namespace platform::ui::testing

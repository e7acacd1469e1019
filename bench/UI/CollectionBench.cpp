// A collection view of 10,000 rows under a custom layout of stacked rows of varying height: a full
// layout pass, the rectangle query for one screen, and an animated batch insert of 50 rows.
#include <UI/Collection/UICollectionView.h>

#include <Runtime/ManualClock.h>

#include <benchmark/benchmark.h>

#include <algorithm>

using namespace platform::ui;
namespace gfx = platform::gfx;

namespace {

constexpr int kRows = 10000;

struct Rows : UICollectionViewDataSource {
    std::vector<double> heights;
    int numberOfItems(UICollectionView&, int) override { return static_cast<int>(heights.size()); }
    std::shared_ptr<UICollectionViewCell> cellForItem(UICollectionView& view, IndexPath p) override {
        return view.dequeueReusableCell("row", p);
    }
};

// Rows stacked top-down with a gap after each, found by binary search.
class StackLayout : public UICollectionViewLayout {
public:
    explicit StackLayout(const Rows& rows) : rows_(rows) {}
    void prepare() override {
        cache_.clear();
        cache_.reserve(rows_.heights.size());
        const double width = collectionView()->bounds().width();
        double y = 0;
        for (std::size_t i = 0; i < rows_.heights.size(); ++i) {
            auto a = UICollectionViewLayoutAttributes::forCell({0, static_cast<int>(i)});
            a->frame = {i % 2 ? 0.0 : 90.0, y, i % 2 ? width : width - 90, rows_.heights[i]};
            y += rows_.heights[i] + (i % 3 ? 2 : 10);
            cache_.push_back(std::move(a));
        }
        size_ = {width, y};
    }
    gfx::Size collectionViewContentSize() const override { return size_; }
    std::vector<LayoutAttributesPtr> layoutAttributesForElements(gfx::Rect r) const override {
        auto it =
            std::lower_bound(cache_.begin(), cache_.end(), r.minY(),
                             [](const LayoutAttributesPtr& a, double y) { return a->frame.maxY() <= y; });
        std::vector<LayoutAttributesPtr> out;
        for (; it != cache_.end() && (*it)->frame.minY() < r.maxY(); ++it) out.push_back(*it);
        return out;
    }
    LayoutAttributesPtr layoutAttributesForItem(IndexPath p) const override {
        return p.item >= 0 && p.item < static_cast<int>(cache_.size())
                   ? cache_[static_cast<std::size_t>(p.item)]
                   : nullptr;
    }

private:
    const Rows& rows_;
    std::vector<LayoutAttributesPtr> cache_;
    gfx::Size size_;
};

struct Fixture {
    platform::ManualClockScope clock;
    std::shared_ptr<Rows> rows = std::make_shared<Rows>();
    std::shared_ptr<StackLayout> layout = std::make_shared<StackLayout>(*rows);
    std::shared_ptr<UICollectionView> view =
        std::make_shared<UICollectionView>(gfx::Rect{0, 0, 390, 844}, layout);
    Fixture() {
        for (int i = 0; i < kRows; ++i) rows->heights.push_back(40 + (i * 37) % 120);
        view->registerCell<UICollectionViewCell>("row");
        view->setDataSource(rows);
        view->layoutIfNeeded();
        view->setContentOffset({0, view->contentSize().height / 2});
    }
};

void BM_CollectionFullLayoutPass(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) {
        f.layout->invalidateLayout();
        f.view->layoutIfNeeded();  // prepares all 10,000 rows, then places the visible cells
    }
    state.counters["rows"] = kRows;
}
BENCHMARK(BM_CollectionFullLayoutPass)->Unit(benchmark::kMicrosecond);

void BM_CollectionScreenRectQuery(benchmark::State& state) {
    Fixture f;
    const double height = f.view->contentSize().height - 844;
    double y = 0;
    std::size_t found = 0;
    for (auto _ : state) {
        y = y + 7919 > height ? y + 7919 - height : y + 7919;
        auto hits = f.layout->layoutAttributesForElements({0, y, 390, 844});
        found += hits.size();
        benchmark::DoNotOptimize(hits);
    }
    state.counters["rowsPerScreen"] =
        benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CollectionScreenRectQuery);

void BM_CollectionBatchInsert50(benchmark::State& state) {
    Fixture f;
    std::vector<IndexPath> inserted;
    const int at = kRows / 2;
    for (int i = 0; i < 50; ++i) inserted.push_back({0, at + i});
    for (auto _ : state) {
        f.rows->heights.insert(f.rows->heights.begin() + at, 50, 60.0);
        f.view->insertItems(inserted);  // relayout, initial and final attributes, animation set up
        state.PauseTiming();
        f.clock->advance(0.4);  // the animation runs out
        f.rows->heights.erase(f.rows->heights.begin() + at, f.rows->heights.begin() + at + 50);
        f.view->deleteItems(inserted);
        f.clock->advance(0.4);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CollectionBatchInsert50)->Unit(benchmark::kMicrosecond);

}  // namespace

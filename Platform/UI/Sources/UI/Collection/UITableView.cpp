#include <UI/Collection/UITableView.h>

#include <Runtime/Error.h>

#include <algorithm>

namespace platform::ui {

// The collection view's data source and delegate, speaking for the table's own.
class UITableView::Adapter : public UICollectionViewDataSource, public UICollectionViewDelegate {
public:
    explicit Adapter(UITableView& table) : table_(table) {}

    int numberOfSections(UICollectionView&) override {
        auto* source = table_.tableDataSource();
        return source ? source->numberOfSections(table_) : 0;
    }
    int numberOfItems(UICollectionView&, int section) override {
        auto* source = table_.tableDataSource();
        return source ? source->numberOfRows(table_, section) : 0;
    }
    std::shared_ptr<UICollectionViewCell> cellForItem(UICollectionView&, IndexPath p) override {
        auto* source = table_.tableDataSource();
        return source ? source->cellForRow(table_, p) : nullptr;
    }

    bool shouldHighlightItem(UICollectionView&, IndexPath p) override {
        auto* d = table_.tableDelegate();
        return !d || d->shouldHighlightRow(table_, p);
    }
    void didHighlightItem(UICollectionView&, IndexPath p) override {
        if (auto* d = table_.tableDelegate()) d->didHighlightRow(table_, p);
    }
    void didUnhighlightItem(UICollectionView&, IndexPath p) override {
        if (auto* d = table_.tableDelegate()) d->didUnhighlightRow(table_, p);
    }
    void didSelectItem(UICollectionView&, IndexPath p) override {
        if (auto* d = table_.tableDelegate()) d->didSelectRow(table_, p);
    }
    void didDeselectItem(UICollectionView&, IndexPath p) override {
        if (auto* d = table_.tableDelegate()) d->didDeselectRow(table_, p);
    }
    void willDisplayCell(UICollectionView&, UICollectionViewCell& cell, IndexPath p) override {
        if (auto* d = table_.tableDelegate())
            d->willDisplayCell(table_, static_cast<UITableViewCell&>(cell), p);
    }
    void didEndDisplayingCell(UICollectionView&, UICollectionViewCell& cell, IndexPath p) override {
        if (auto* d = table_.tableDelegate())
            d->didEndDisplayingCell(table_, static_cast<UITableViewCell&>(cell), p);
    }

    void scrollViewDidScroll(UIScrollView& s) override {
        if (auto* d = table_.tableDelegate()) d->scrollViewDidScroll(s);
    }
    void scrollViewWillBeginDragging(UIScrollView& s) override {
        if (auto* d = table_.tableDelegate()) d->scrollViewWillBeginDragging(s);
    }
    void scrollViewWillEndDragging(UIScrollView& s, gfx::Point v, gfx::Point& target) override {
        if (auto* d = table_.tableDelegate()) d->scrollViewWillEndDragging(s, v, target);
    }
    void scrollViewDidEndDragging(UIScrollView& s, bool decelerate) override {
        if (auto* d = table_.tableDelegate()) d->scrollViewDidEndDragging(s, decelerate);
    }
    void scrollViewDidEndDecelerating(UIScrollView& s) override {
        if (auto* d = table_.tableDelegate()) d->scrollViewDidEndDecelerating(s);
    }
    void scrollViewDidEndScrollingAnimation(UIScrollView& s) override {
        if (auto* d = table_.tableDelegate()) d->scrollViewDidEndScrollingAnimation(s);
    }
    bool scrollViewShouldScrollToTop(UIScrollView& s) override {
        auto* d = table_.tableDelegate();
        return !d || d->scrollViewShouldScrollToTop(s);
    }
    void scrollViewDidScrollToTop(UIScrollView& s) override {
        if (auto* d = table_.tableDelegate()) d->scrollViewDidScrollToTop(s);
    }

private:
    UITableView& table_;
};

// Rows of every section stacked at full width, found by binary search.
class UITableView::ListLayout : public UICollectionViewLayout {
public:
    void prepare() override {
        rows_.clear();
        auto* table = static_cast<UITableView*>(collectionView());
        if (!table) return;
        const double width = table->bounds().width();
        double y = 0;
        for (int s = 0; s < table->numberOfSections(); ++s)
            for (int i = 0; i < table->numberOfItems(s); ++i) {
                auto a = UICollectionViewLayoutAttributes::forCell({s, i});
                a->frame = {0, y, width, std::max(0.0, table->heightForRow({s, i}))};
                y += a->frame.height();
                rows_.push_back(std::move(a));
            }
        size_ = {width, y};
    }
    gfx::Size collectionViewContentSize() const override { return size_; }
    std::vector<LayoutAttributesPtr> layoutAttributesForElements(gfx::Rect r) const override {
        auto it =
            std::lower_bound(rows_.begin(), rows_.end(), r.minY(),
                             [](const LayoutAttributesPtr& a, double y) { return a->frame.maxY() <= y; });
        std::vector<LayoutAttributesPtr> out;
        for (; it != rows_.end() && (*it)->frame.minY() < r.maxY(); ++it)
            if ((*it)->frame.height() > 0) out.push_back(*it);
        return out;
    }
    LayoutAttributesPtr layoutAttributesForItem(IndexPath p) const override {
        auto it =
            std::lower_bound(rows_.begin(), rows_.end(), p,
                             [](const LayoutAttributesPtr& a, IndexPath q) { return a->indexPath < q; });
        return it != rows_.end() && (*it)->indexPath == p ? *it : nullptr;
    }

private:
    std::vector<LayoutAttributesPtr> rows_;
    gfx::Size size_;
};

UITableView::UITableView(gfx::Rect frame)
    : UICollectionView(frame, std::make_shared<ListLayout>()), adapter_(std::make_shared<Adapter>(*this)) {
    UICollectionView::setDataSource(adapter_);
    UICollectionView::setDelegate(adapter_);
}

UITableView::~UITableView() = default;

void UITableView::setDataSource(std::weak_ptr<UITableViewDataSource> dataSource) {
    tableDataSource_ = std::move(dataSource);
    reloadData();
}

void UITableView::setDelegate(std::weak_ptr<UITableViewDelegate> delegate) {
    tableDelegate_ = std::move(delegate);
}

std::shared_ptr<UITableViewCell> UITableView::dequeueReusableCell(const std::string& reuseIdentifier,
                                                                  IndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<UITableViewCell>(
        UICollectionView::dequeueReusableCell(reuseIdentifier, indexPath));
    if (!cell) throw Error("The cell registered as \"" + reuseIdentifier + "\" is not a table view cell.");
    return cell;
}

std::shared_ptr<UITableViewCell> UITableView::cellForRow(IndexPath p) const {
    return std::static_pointer_cast<UITableViewCell>(cellForItem(p));
}

std::optional<IndexPath> UITableView::indexPathForSelectedRow() const {
    auto selected = indexPathsForSelectedItems();
    return selected.empty() ? std::nullopt : std::optional<IndexPath>(selected.front());
}

double UITableView::heightForRow(IndexPath p) {
    double height = rowHeight;
    if (auto* d = tableDelegate())
        if (auto h = d->heightForRow(*this, p)) height = *h;
    if (height != automaticDimension) return height;
    // The cell sizes itself at the table's width; it then waits for reuse.
    auto* source = tableDataSource();
    auto cell = source ? source->cellForRow(*this, p) : nullptr;
    if (!cell) return 0;
    const double measured =
        cell->sizeThatFits({bounds().width(), std::numeric_limits<double>::infinity()}).height;
    if (!cell->superview()) enqueueForReuse(cell);
    return measured;
}

}  // namespace platform::ui

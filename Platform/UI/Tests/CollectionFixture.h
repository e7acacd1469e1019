#pragma once

#include <UI/Collection/UICollectionView.h>
#include <UI/Kit/UIWindow.h>

#include <Runtime/ManualClock.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace platform::ui::testing {

// A cell showing one number, counting how often it was reused.
struct NumberCell : UICollectionViewCell {
    int value = 0;
    int reuses = 0;
    int fills = 0;
    void prepareForReuse() override {
        UICollectionViewCell::prepareForReuse();
        ++reuses;
    }
};

// Sections of numbers; every number is shown by a NumberCell.
struct NumberSource : UICollectionViewDataSource {
    std::vector<std::vector<int>> sections{{}};
    int numberOfSections(UICollectionView&) override { return static_cast<int>(sections.size()); }
    int numberOfItems(UICollectionView&, int s) override {
        return static_cast<int>(sections[static_cast<std::size_t>(s)].size());
    }
    std::shared_ptr<UICollectionViewCell> cellForItem(UICollectionView& view, IndexPath p) override {
        auto cell = std::static_pointer_cast<NumberCell>(view.dequeueReusableCell("number", p));
        cell->value = sections[static_cast<std::size_t>(p.section)][static_cast<std::size_t>(p.item)];
        ++cell->fills;
        return cell;
    }
};

// Attributes with a field of their own: a block that sets the look of an appearing or leaving row.
struct BlockAttributes : UICollectionViewLayoutAttributes {
    std::function<void(UICollectionViewLayoutAttributes&)> appearance;
    std::shared_ptr<UICollectionViewLayoutAttributes> copy() const override {
        return std::make_shared<BlockAttributes>(*this);
    }
};

// A custom layout in the way a chat lays out its messages: one column of rows stacked from the top,
// each row as high as its number says (`value % 100` points, 44 when that is 0), `spacing` after
// every row. Inserted rows come in from where a deleted "typing" row (a negative number) stood; rows
// whose number ends in 99 come and go from behind the row above.
class RowLayout : public UICollectionViewLayout {
public:
    double spacing = 10;
    int prepares = 0;
    std::vector<std::string> calls;
    const NumberSource* source = nullptr;

    void prepare() override {
        ++prepares;
        calls.push_back("prepare");
        before_ = std::move(rows_);
        valuesBefore_ = std::move(values_);
        rows_.clear();
        values_.clear();
        double y = 0;
        const double width = collectionView()->bounds().width();
        const int count = collectionView()->numberOfSections() > 0 ? collectionView()->numberOfItems(0) : 0;
        for (int i = 0; i < count; ++i) {
            const int value = source->sections[0][static_cast<std::size_t>(i)];
            const double height = value % 100 == 0 ? 44 : std::abs(value % 100);
            auto a = std::make_shared<BlockAttributes>();
            a->indexPath = {0, i};
            a->frame = {0, y, width, height};
            if (value % 100 == 99)
                a->appearance = [](UICollectionViewLayoutAttributes& b) {
                    b.zIndex = -1;
                    b.transform3D = CATransform3D::translation(0, 0, -1);
                    b.setCenter(b.center() - gfx::Point{0, 50});
                    b.alpha = 0;
                };
            rows_.push_back(a);
            values_.push_back(value);
            y += height + spacing;
        }
        size_ = {width, y};
    }
    gfx::Size collectionViewContentSize() const override { return size_; }
    std::vector<LayoutAttributesPtr> layoutAttributesForElements(gfx::Rect r) const override {
        auto first =
            std::lower_bound(rows_.begin(), rows_.end(), r.minY(),
                             [](const LayoutAttributesPtr& a, double y) { return a->frame.maxY() <= y; });
        std::vector<LayoutAttributesPtr> out;
        for (auto it = first; it != rows_.end() && (*it)->frame.minY() < r.maxY(); ++it) out.push_back(*it);
        return out;
    }
    LayoutAttributesPtr layoutAttributesForItem(IndexPath p) const override {
        return p.item >= 0 && p.item < static_cast<int>(rows_.size())
                   ? rows_[static_cast<std::size_t>(p.item)]
                   : nullptr;
    }
    void prepareForCollectionViewUpdates(const std::vector<UICollectionViewUpdateItem>& items) override {
        UICollectionViewLayout::prepareForCollectionViewUpdates(items);
        calls.push_back("prepareForUpdates");
        typingTop_.reset();
        for (const auto& u : items)
            if (u.action == UICollectionViewUpdateItem::Action::remove && !u.isSection()) {
                auto row = static_cast<std::size_t>(u.indexPathBeforeUpdate->item);
                if (row < before_.size() && valuesBefore_[row] < 0) typingTop_ = before_[row]->frame.minY();
            }
    }
    LayoutAttributesPtr initialLayoutAttributesForAppearingItem(IndexPath p) const override {
        auto a = UICollectionViewLayout::initialLayoutAttributesForAppearingItem(p);
        if (auto* b = dynamic_cast<BlockAttributes*>(a.get()); b && b->appearance && isInsertedInUpdate(p))
            b->appearance(*b);
        if (a && typingTop_ && isInsertedInUpdate(p)) {
            a->alpha = 1;
            a->frame.origin.y = *typingTop_;
        }
        return a;
    }
    LayoutAttributesPtr finalLayoutAttributesForDisappearingItem(IndexPath p) const override {
        auto a = UICollectionViewLayout::finalLayoutAttributesForDisappearingItem(p);
        if (auto* b = dynamic_cast<BlockAttributes*>(a.get()); b && b->appearance && isDeletedInUpdate(p))
            b->appearance(*b);
        return a;
    }
    void finalizeCollectionViewUpdates() override {
        UICollectionViewLayout::finalizeCollectionViewUpdates();
        calls.push_back("finalize");
        typingTop_.reset();
    }

private:
    std::vector<LayoutAttributesPtr> rows_, before_;
    std::vector<int> values_, valuesBefore_;
    gfx::Size size_;
    std::optional<double> typingTop_;
};

// A 390 × 844 collection view over a NumberSource with a RowLayout, on the manual clock.
class CollectionFixture : public ::testing::Test {
protected:
    CollectionFixture() {
        layout = std::make_shared<RowLayout>();
        layout->source = source.get();
        view = std::make_shared<UICollectionView>(gfx::Rect{0, 0, 390, 844}, layout);
        view->registerCell<NumberCell>("number");
        window->addSubview(view);
    }
    // A finger pressing or lifting at a point of the window.
    void pointer(PointerEvent::Kind kind, gfx::Point p) {
        window->sendPointer({kind, 0, p, clock->uptime()});
    }
    void tap(gfx::Point p) {
        pointer(PointerEvent::Kind::down, p);
        pointer(PointerEvent::Kind::up, p);
    }
    void show(std::vector<int> numbers) {
        source->sections = {std::move(numbers)};
        view->setDataSource(source);
        view->layoutIfNeeded();
        // The first row at the window's top edge, under the status bar (the list rests below it).
        view->setContentOffset({0, 0});
        view->layoutIfNeeded();
    }
    std::shared_ptr<NumberCell> cell(int item) const {
        return std::static_pointer_cast<NumberCell>(view->cellForItem({0, item}));
    }
    std::vector<int> visibleValues() const {
        std::vector<int> out;
        for (auto& c : view->visibleCells()) out.push_back(std::static_pointer_cast<NumberCell>(c)->value);
        return out;
    }

    ManualClockScope clock;
    Window surface;
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(surface);
    std::shared_ptr<NumberSource> source = std::make_shared<NumberSource>();
    std::shared_ptr<RowLayout> layout;
    std::shared_ptr<UICollectionView> view;
};

}  // namespace platform::ui::testing

#pragma once

#include <Mirevan/Utilities/CollectionViewRegistration.h>

#include <MirevanUIKit/HapticController.h>

#include <Runtime/DispatchQueue.h>
#include <Runtime/Guard.h>
#include <UI/Collection/UICollectionView.h>
#include <UI/Collection/UICollectionViewCell.h>
#include <UI/Collection/UICollectionViewFlowLayout.h>
#include <UI/Kit/UIControls.h>

#include <algorithm>
#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <unordered_set>
#include <vector>

namespace mirevan::DesignSystem::Components {

// An item the selection control can show: the cell class that shows it (`Cell`), its identity, how
// it fills a cell and how it shows its loading state there.
template <class Item>
concept CollectionItem = std::derived_from<typename Item::Cell, platform::ui::UICollectionViewCell> &&
    requires(const Item& item, platform::ui::UICollectionViewCell& cell, bool loading) {
    typename std::hash<typename Item::ItemID>;
    { item.id() } -> std::convertible_to<typename Item::ItemID>;
    item.configure(cell);
    item.setLoading(loading, cell);
};

namespace detail {
// The control's collection view tells it when its content size changes after a layout pass.
class ItemSelectionCollectionView final : public platform::ui::UICollectionView {
public:
    using UICollectionView::UICollectionView;
    std::function<void()> contentSizeDidChange;
    void layoutSubviews() override;

private:
    platform::gfx::Size reportedContentSize_;
};
}  // namespace detail

// A picker of items in a collection view: a row scrolling sideways (compact) or a grid scrolling down
// (regular). It keeps one selected index and the identifiers of items shown loading, and reports taps
// without selecting: the owner calls `select` when it takes the choice. Main thread only.
template <CollectionItem Item>
class ItemSelectionControl : public platform::ui::UIControl,
                             public platform::ui::UICollectionViewDataSource,
                             public platform::ui::UICollectionViewDelegate,
                             public platform::ui::UICollectionViewDelegateFlowLayout {
public:
    using ItemID = typename Item::ItemID;
    enum class Style { regular, compact };

    static std::shared_ptr<ItemSelectionControl> make() {
        auto control = std::shared_ptr<ItemSelectionControl>(new ItemSelectionControl());
        control->setUp();
        return control;
    }

    // Taps play the selection haptic through this controller (the shared one unless replaced).
    HapticController* haptics = &HapticController::shared();
    // Called with the tapped item, after the haptic.
    std::function<void(const Item&)> onUserTap;
    // Runs after every layout pass of the control.
    std::function<void()> layoutBlock;

    platform::ui::UICollectionView& collectionView() const { return *collectionView_; }
    const std::vector<Item>& items() const { return items_; }
    std::optional<int> selectedIndex() const { return selectedIndex_; }
    Style style() const { return style_; }
    platform::gfx::Size itemSize() const { return itemSize_; }
    const std::unordered_set<ItemID>& loadingItemIDs() const { return loadingItemIDs_; }
    double preferredHeight() const { return preferredHeight_; }

    // The same identifiers in the same order change nothing (the selection stays); another list
    // clears the selection and reloads.
    void setItems(std::vector<Item> items) {
        const bool same =
            std::equal(items.begin(), items.end(), items_.begin(), items_.end(),
                       [](const Item& a, const Item& b) { return ItemID(a.id()) == ItemID(b.id()); });
        items_ = std::move(items);
        if (same) return;
        selectedIndex_.reset();
        const std::string identifier = className<typename Item::Cell>();
        if (!items_.empty() && registeredCellIds_.insert(identifier).second)
            collectionView_->template registerCell<typename Item::Cell>(identifier);
        collectionView_->reloadData();
    }

    void setStyle(Style style) {
        if (style == style_) return;
        style_ = style;
        auto& core = collectionView_->core();
        flowLayout_->scrollDirection =
            style == Style::compact ? platform::ui::UICollectionViewFlowLayout::ScrollDirection::horizontal
                                    : platform::ui::UICollectionViewFlowLayout::ScrollDirection::vertical;
        core.alwaysBounceHorizontal = style == Style::compact;
        core.alwaysBounceVertical = style == Style::regular;
        updatePreferredHeight();
        flowLayout_->invalidateLayout();
    }

    void setItemSize(platform::gfx::Size size) {
        if (size == itemSize_) return;
        itemSize_ = size;
        updatePreferredHeight();
        flowLayout_->invalidateLayout();
    }

    // The visible cells show or hide their loading state at once.
    void setLoadingItemIDs(std::unordered_set<ItemID> ids) {
        if (ids == loadingItemIDs_) return;
        loadingItemIDs_ = std::move(ids);
        for (const auto& cell : collectionView_->visibleCells()) {
            const auto path = collectionView_->indexPath(*cell);
            if (!path || path->item >= int(items_.size())) continue;
            const Item& item = items_[std::size_t(path->item)];
            item.setLoading(loadingItemIDs_.contains(ItemID(item.id())), *cell);
        }
    }

    // Selects an item and scrolls it into view. Before the content has a size, the selection waits
    // for the first layout that gives it one.
    void select(int index, bool animated) {
        if (collectionView_->contentSize().isEmpty()) {
            layoutBlock = platform::guard(weakSelf(), [index, animated](ItemSelectionControl& self) {
                if (self.collectionView_->contentSize().isEmpty()) return;
                self.layoutBlock = nullptr;
                self.select(index, animated);
            });
            return;
        }
        const auto visible = collectionView_->indexPathsForVisibleItems();
        const bool isVisible =
            std::any_of(visible.begin(), visible.end(),
                        [index](const platform::ui::IndexPath& p) { return p.item == index; });
        if (selectedIndex_ == index && isVisible) return;
        for (const auto& path : collectionView_->indexPathsForSelectedItems())
            collectionView_->deselectItem(path, false);
        selectedIndex_ = index;
        using Position = platform::ui::UICollectionView::ScrollPosition;
        const Position position = isVisible                  ? Position::none
                                  : style_ == Style::compact ? Position::centeredHorizontally
                                                             : Position::centeredVertically;
        collectionView_->selectItem(platform::ui::IndexPath{0, index}, animated, position);
    }

    // No width of its own; the height it asks for once it has one.
    platform::gfx::Size intrinsicContentSize() const override {
        return {kNoIntrinsicMetric, preferredHeight_ > 0 ? preferredHeight_ : kNoIntrinsicMetric};
    }

    void layoutSubviews() override {
        UIControl::layoutSubviews();
        collectionView_->layoutIfNeeded();
        // A copy: the block may replace or clear itself.
        if (auto block = layoutBlock) block();
    }

    // --- data source and delegate
    int numberOfItems(platform::ui::UICollectionView&, int) override { return int(items_.size()); }

    std::shared_ptr<platform::ui::UICollectionViewCell> cellForItem(platform::ui::UICollectionView& view,
                                                                    platform::ui::IndexPath path) override {
        const Item& item = items_[std::size_t(path.item)];
        auto cell = view.dequeueReusableCell(className<typename Item::Cell>(), path);
        item.configure(*cell);
        item.setLoading(loadingItemIDs_.contains(ItemID(item.id())), *cell);
        std::weak_ptr<platform::ui::UICollectionViewCell> weakCell = cell;
        platform::DispatchQueue::main()->async(weakCell, [](platform::ui::UICollectionViewCell& shown) {
            shown.setNeedsLayout();
            shown.layoutIfNeeded();
        });
        return cell;
    }

    std::optional<platform::gfx::Size> sizeForItem(platform::ui::UICollectionView&,
                                                   platform::ui::UICollectionViewFlowLayout&,
                                                   platform::ui::IndexPath) override {
        return itemSize_;
    }

    void didSelectItem(platform::ui::UICollectionView&, platform::ui::IndexPath path) override {
        if (path.item >= int(items_.size())) return;
        if (haptics) haptics->play(HapticEvent::selection());
        if (onUserTap) onUserTap(items_[std::size_t(path.item)]);
    }

private:
    ItemSelectionControl() = default;

    std::weak_ptr<ItemSelectionControl> weakSelf() {
        return std::static_pointer_cast<ItemSelectionControl>(shared_from_this());
    }

    void setUp() {
        flowLayout_ = std::make_shared<platform::ui::UICollectionViewFlowLayout>();
        collectionView_ =
            std::make_shared<detail::ItemSelectionCollectionView>(platform::gfx::Rect{}, flowLayout_);
        collectionView_->setShowsHorizontalScrollIndicator(false);
        collectionView_->setShowsVerticalScrollIndicator(false);
        const auto self = std::static_pointer_cast<ItemSelectionControl>(shared_from_this());
        collectionView_->setDelegate(std::weak_ptr<platform::ui::UICollectionViewDelegate>(self));
        collectionView_->setDataSource(std::weak_ptr<platform::ui::UICollectionViewDataSource>(self));
        collectionView_->setBackgroundColor(platform::gfx::Color::clear());
        collectionView_->core().alwaysBounceVertical = true;
        collectionView_->contentSizeDidChange =
            platform::guard(weakSelf(), [](ItemSelectionControl& control) {
                control.updatePreferredHeight();
                // A selection waiting for the content to have a size runs in the next pass.
                if (control.layoutBlock) control.setNeedsLayout();
            });
        addSubview(collectionView_);
        pinToEdges(*collectionView_);
    }

    // The insets plus one row's height in a compact row, or the content's height in a grid.
    void updatePreferredHeight() {
        const auto insets = collectionView_->contentInset();
        const double content =
            style_ == Style::compact ? itemSize_.height : collectionView_->contentSize().height;
        const double height = insets.top + insets.bottom + content;
        if (height == preferredHeight_) return;
        preferredHeight_ = height;
        invalidateIntrinsicContentSize();
    }

    static void pinToEdges(platform::ui::UIView& view);

    std::shared_ptr<platform::ui::UICollectionViewFlowLayout> flowLayout_;
    std::shared_ptr<detail::ItemSelectionCollectionView> collectionView_;
    std::unordered_set<std::string> registeredCellIds_;
    double preferredHeight_ = 0;
    std::optional<int> selectedIndex_;
    std::unordered_set<ItemID> loadingItemIDs_;
    platform::gfx::Size itemSize_;
    Style style_ = Style::regular;
    std::vector<Item> items_;
};

// Pins a subview's edges to its superview's.
void pinItemSelectionContent(platform::ui::UIView& view);

template <CollectionItem Item>
void ItemSelectionControl<Item>::pinToEdges(platform::ui::UIView& view) {
    pinItemSelectionContent(view);
}

}  // namespace mirevan::DesignSystem::Components

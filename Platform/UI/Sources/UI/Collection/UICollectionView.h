#pragma once

#include <UI/Animation.h>
#include <UI/Collection/CollectionUpdates.h>
#include <UI/Collection/UICollectionViewCell.h>
#include <UI/Collection/UICollectionViewLayout.h>
#include <UI/Kit/UIScrollView.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform::ui {

class UICollectionView;

// Where the data comes from: the counts, and a cell (dequeued by reuse identifier) for each item.
class UICollectionViewDataSource {
public:
    virtual ~UICollectionViewDataSource() = default;
    virtual int numberOfSections(UICollectionView&) { return 1; }
    virtual int numberOfItems(UICollectionView&, int section) = 0;
    virtual std::shared_ptr<UICollectionViewCell> cellForItem(UICollectionView&, IndexPath) = 0;
    virtual std::shared_ptr<UICollectionReusableView> viewForSupplementaryElement(UICollectionView&,
                                                                                  const std::string& kind,
                                                                                  IndexPath) {
        (void)kind;
        return nullptr;
    }
};

// Told of touches, selection, display and scrolling; every method is optional.
class UICollectionViewDelegate : public UIScrollViewDelegate {
public:
    virtual bool shouldHighlightItem(UICollectionView&, IndexPath) { return true; }
    virtual void didHighlightItem(UICollectionView&, IndexPath) {}
    virtual void didUnhighlightItem(UICollectionView&, IndexPath) {}
    virtual bool shouldSelectItem(UICollectionView&, IndexPath) { return true; }
    virtual void didSelectItem(UICollectionView&, IndexPath) {}
    virtual bool shouldDeselectItem(UICollectionView&, IndexPath) { return true; }
    virtual void didDeselectItem(UICollectionView&, IndexPath) {}
    virtual void willDisplayCell(UICollectionView&, UICollectionViewCell&, IndexPath) {}
    virtual void didEndDisplayingCell(UICollectionView&, UICollectionViewCell&, IndexPath) {}
    virtual void willDisplaySupplementaryView(UICollectionView&, UICollectionReusableView&,
                                              const std::string&, IndexPath) {}
    virtual void didEndDisplayingSupplementaryView(UICollectionView&, UICollectionReusableView&,
                                                   const std::string&, IndexPath) {}
};

// A scrolling list of cells placed by a layout. It shows only the elements whose frames meet the
// visible part of the content, takes their views from its data source and keeps the views that
// scroll out for reuse under their reuse identifier. It is a scroll view: its bounds' origin is the
// content offset, so its subviews, the cells, sit in content coordinates. Batch updates move, insert and
// remove cells with an animation from the layout's initial attributes to its final ones. Main thread only.
class UICollectionView : public UIScrollView {
public:
    enum class ScrollPosition { none, top, centeredVertically, bottom, left, centeredHorizontally, right };
    static inline const std::string kElementKindCell = "UICollectionElementKindCell";
    // How far a finger may move before a press on an item stops being a tap.
    static constexpr double kTouchSlop = 10;

    UICollectionView(gfx::Rect frame, std::shared_ptr<UICollectionViewLayout> layout);
    ~UICollectionView() override;

    UICollectionViewLayout& collectionViewLayout() const { return *layout_; }
    void setCollectionViewLayout(std::shared_ptr<UICollectionViewLayout> layout);

    // Held weakly, like every delegate of the platform. The delegate also hears the scroll events.
    UICollectionViewDataSource* dataSource() const { return lockDataSource(); }
    void setDataSource(std::weak_ptr<UICollectionViewDataSource> dataSource);
    UICollectionViewDelegate* delegate() const { return delegate_.lock().get(); }
    void setDelegate(std::weak_ptr<UICollectionViewDelegate> delegate);

    // Registration and reuse.
    using CellFactory = std::function<std::shared_ptr<UICollectionViewCell>()>;
    using ReusableViewFactory = std::function<std::shared_ptr<UICollectionReusableView>()>;
    void registerCell(const std::string& reuseIdentifier, CellFactory factory);
    template <class Cell>
    void registerCell(const std::string& reuseIdentifier) {
        registerCell(reuseIdentifier, [] { return std::make_shared<Cell>(); });
    }
    void registerSupplementaryView(const std::string& kind, const std::string& reuseIdentifier,
                                   ReusableViewFactory factory);
    template <class View>
    void registerSupplementaryView(const std::string& kind, const std::string& reuseIdentifier) {
        registerSupplementaryView(kind, reuseIdentifier, [] { return std::make_shared<View>(); });
    }
    // A cell kept for reuse (after prepareForReuse) or a new one; throws for an unregistered identifier.
    std::shared_ptr<UICollectionViewCell> dequeueReusableCell(const std::string& reuseIdentifier,
                                                              IndexPath indexPath);
    std::shared_ptr<UICollectionReusableView> dequeueReusableSupplementaryView(
        const std::string& kind, const std::string& reuseIdentifier, IndexPath indexPath);

    // Counts as the view knows them (the data source's at the last reload or update).
    int numberOfSections() const;
    int numberOfItems(int section) const;

    // Asks the data source for everything again, without animation, at the next layout pass.
    void reloadData();
    // Prepares the layout if it was invalidated, sizes the content and shows the visible elements.
    void layoutSubviews() override;

    // Batch updates: the changes made in `updates` (the data source's data and the calls below) are
    // shown together, animated with `updateAnimation` unless animations are off for the current
    // transaction. `completion` gets whether the animations ran to their end. Outside a batch each
    // change below is a batch of its own. Counts that do not add up throw platform::Error.
    void performBatchUpdates(const std::function<void()>& updates, std::function<void(bool)> completion = {});
    void insertItems(const std::vector<IndexPath>& paths);
    void deleteItems(const std::vector<IndexPath>& paths);
    void reloadItems(const std::vector<IndexPath>& paths);
    void moveItem(IndexPath from, IndexPath to);
    void insertSections(const std::vector<int>& sections);
    void deleteSections(const std::vector<int>& sections);
    void reloadSections(const std::vector<int>& sections);
    void moveSection(int from, int to);
    // Applies prepared changes at once, animated or not.
    void applyUpdates(const CollectionUpdates& updates, bool animated,
                      std::function<void(bool)> completion = {});
    // Asks the data source again for the cells of visible items, where dequeueing gives back the cell
    // the item already has: its content changes, its size does not.
    void reconfigureItems(const std::vector<IndexPath>& paths);
    std::optional<Animation> updateAnimation = Animation::easeInOut(0.3);
    bool isPerformingUpdates() const { return animation_ != nullptr; }

    // What is shown.
    std::vector<std::shared_ptr<UICollectionViewCell>> visibleCells() const;
    std::vector<IndexPath> indexPathsForVisibleItems() const;
    std::shared_ptr<UICollectionViewCell> cellForItem(IndexPath indexPath) const;
    std::optional<IndexPath> indexPath(const UICollectionViewCell& cell) const;
    std::optional<IndexPath> indexPathForItem(gfx::Point pointInContent) const;
    std::shared_ptr<UICollectionReusableView> supplementaryView(const std::string& kind,
                                                                IndexPath indexPath) const;
    LayoutAttributesPtr layoutAttributesForItem(IndexPath indexPath) const;
    LayoutAttributesPtr layoutAttributesForSupplementaryElement(const std::string& kind,
                                                                IndexPath indexPath) const;

    // Scrolls so that the item sits at `position` in the area inside the adjusted insets, within the
    // content's scrollable range.
    void scrollToItem(IndexPath indexPath, ScrollPosition position, bool animated);

    // Selection and highlighting.
    bool allowsSelection = true;
    bool allowsMultipleSelection = false;
    std::vector<IndexPath> indexPathsForSelectedItems() const;
    void selectItem(std::optional<IndexPath> indexPath, bool animated,
                    ScrollPosition position = ScrollPosition::none);
    void deselectItem(IndexPath indexPath, bool animated);
    // A finger on an item highlights it while pressed and, when it lifts there, selects it (or
    // deselects it when it was selected and several may be). A finger that moves further than
    // kTouchSlop drags the content instead (the scroll view's pan), and a flick carries it on.
    void touchesBegan(const TouchSet& touches, const UIEvent& event) override;
    void touchesEnded(const TouchSet& touches, const UIEvent& event) override;
    void touchesCancelled(const TouchSet& touches, const UIEvent& event) override;

protected:
    // Puts a view the data source made but the view does not show back for reuse.
    void enqueueForReuse(std::shared_ptr<UICollectionReusableView> view);
    void contentOffsetDidChange() override;
    // The layout chooses where a fling comes to rest first.
    gfx::Point proposedTargetContentOffset(gfx::Point target, gfx::Point velocity) override;
    void didBeginDragging() override { unhighlight(); }

private:
    struct Shown {
        std::shared_ptr<UICollectionReusableView> view;
        LayoutAttributesPtr attributes;
    };
    using SupplementaryKey = std::pair<std::string, IndexPath>;
    struct ElementAnimation;
    struct PendingUpdates;

    UICollectionViewDataSource* lockDataSource() const;
    friend class UICollectionViewLayout;
    void layoutCollection();
    void prepareLayoutIfNeeded();
    void updateContentSize();
    void updateVisibleElements();
    void showElement(const LayoutAttributesPtr& attributes);
    void endDisplaying(const std::string& kind, IndexPath path, const Shown& shown);
    void reloadCounts();
    void record(const std::function<void(CollectionUpdates&)>& change);
    void applyPending(PendingUpdates pending, bool animated);
    void finishAnimation(bool finished);
    void interruptAnimation();
    void landInterrupted();
    static void stopLink(ElementAnimation& run);
    void land(ElementAnimation& run);
    void tick();
    std::optional<IndexPath> itemAt(gfx::Point pointInContent) const;
    void highlight(gfx::Point pointInContent);
    void unhighlight();
    void select(gfx::Point pointInContent);

    std::shared_ptr<UICollectionViewLayout> layout_;
    std::weak_ptr<UICollectionViewDataSource> dataSource_;
    std::weak_ptr<UICollectionViewDelegate> delegate_;

    std::unordered_map<std::string, CellFactory> cellFactories_;
    std::map<std::pair<std::string, std::string>, ReusableViewFactory> supplementaryFactories_;
    std::unordered_map<std::string, std::vector<std::shared_ptr<UICollectionReusableView>>> reusePool_;

    std::vector<int> counts_;  // items per section, as last loaded
    bool countsLoaded_ = false;
    bool applying_ = false;
    gfx::Rect lastBounds_;  // at the last layout pass
    std::map<IndexPath, Shown> cells_;
    std::map<SupplementaryKey, Shown> supplementary_;
    // A cell handed back by dequeue while an item is reconfigured.
    std::optional<std::pair<IndexPath, std::shared_ptr<UICollectionViewCell>>> reconfiguring_;

    std::unique_ptr<PendingUpdates> batch_;
    std::unique_ptr<ElementAnimation> animation_;
    // A running update stopped where it was drawn, which the next update starts from.
    std::unique_ptr<ElementAnimation> interrupted_;

    std::vector<IndexPath> selected_;
    std::optional<IndexPath> highlighted_;
};

}  // namespace platform::ui

#pragma once

#include <UI/Collection/UICollectionView.h>

#include <limits>

namespace platform::ui {

class UITableView;

// A row of a table: a collection view cell.
class UITableViewCell : public UICollectionViewCell {};

class UITableViewDataSource {
public:
    virtual ~UITableViewDataSource() = default;
    virtual int numberOfSections(UITableView&) { return 1; }
    virtual int numberOfRows(UITableView&, int section) = 0;
    virtual std::shared_ptr<UITableViewCell> cellForRow(UITableView&, IndexPath indexPath) = 0;
};

// Row heights, selection and scrolling; every method is optional.
class UITableViewDelegate : public UIScrollViewDelegate {
public:
    // The height of a row; none: the table's rowHeight. UITableView::automaticDimension lets the cell
    // size itself (its sizeThatFits at the table's width).
    virtual std::optional<double> heightForRow(UITableView&, IndexPath) { return std::nullopt; }
    virtual bool shouldHighlightRow(UITableView&, IndexPath) { return true; }
    virtual void didHighlightRow(UITableView&, IndexPath) {}
    virtual void didUnhighlightRow(UITableView&, IndexPath) {}
    virtual void didSelectRow(UITableView&, IndexPath) {}
    virtual void didDeselectRow(UITableView&, IndexPath) {}
    virtual void willDisplayCell(UITableView&, UITableViewCell&, IndexPath) {}
    virtual void didEndDisplayingCell(UITableView&, UITableViewCell&, IndexPath) {}
};

// A single-column list: a collection view whose layout stacks the rows of each section at full
// width, with heights from the delegate (or `rowHeight`). Rows are items of the collection view, so
// its batch updates, reuse, scrolling and selection apply to them.
class UITableView : public UICollectionView {
public:
    static constexpr double automaticDimension = -1;

    explicit UITableView(gfx::Rect frame = {});
    ~UITableView() override;

    // Used when the delegate gives no height; automaticDimension sizes rows by their cells.
    double rowHeight = 44;

    UITableViewDataSource* tableDataSource() const { return tableDataSource_.lock().get(); }
    void setDataSource(std::weak_ptr<UITableViewDataSource> dataSource);
    UITableViewDelegate* tableDelegate() const { return tableDelegate_.lock().get(); }
    void setDelegate(std::weak_ptr<UITableViewDelegate> delegate);

    // A registered cell class that is not a UITableViewCell is a programming error: it throws.
    std::shared_ptr<UITableViewCell> dequeueReusableCell(const std::string& reuseIdentifier,
                                                         IndexPath indexPath);

    int numberOfRows(int section) const { return numberOfItems(section); }
    std::shared_ptr<UITableViewCell> cellForRow(IndexPath indexPath) const;
    void insertRows(const std::vector<IndexPath>& paths) { insertItems(paths); }
    void deleteRows(const std::vector<IndexPath>& paths) { deleteItems(paths); }
    void reloadRows(const std::vector<IndexPath>& paths) { reloadItems(paths); }
    void moveRow(IndexPath from, IndexPath to) { moveItem(from, to); }
    std::optional<IndexPath> indexPathForSelectedRow() const;
    void selectRow(std::optional<IndexPath> indexPath, bool animated,
                   ScrollPosition position = ScrollPosition::none) {
        selectItem(indexPath, animated, position);
    }
    void deselectRow(IndexPath indexPath, bool animated) { deselectItem(indexPath, animated); }
    void scrollToRow(IndexPath indexPath, ScrollPosition position, bool animated) {
        scrollToItem(indexPath, position, animated);
    }

    // The height the row has, asked of the delegate (and of the cell, for automaticDimension).
    double heightForRow(IndexPath indexPath);

private:
    class Adapter;
    class ListLayout;
    std::shared_ptr<Adapter> adapter_;
    std::weak_ptr<UITableViewDataSource> tableDataSource_;
    std::weak_ptr<UITableViewDelegate> tableDelegate_;
};

}  // namespace platform::ui

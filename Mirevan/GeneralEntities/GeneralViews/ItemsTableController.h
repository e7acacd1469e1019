#pragma once

#include <Mirevan/GeneralEntities/GeneralViews/BaseViewController/BaseViewController.h>

#include <UI/Collection/UITableView.h>
#include <UI/Kit/UIRefreshControl.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mirevan {

// One row of a single-section table of mixed rows: which cell shows it and how tall it is
// (`UITableView::automaticDimension` lets the cell size itself).
class TableItem {
public:
    virtual ~TableItem() = default;
    // The reuse identifier of its cell; none means "Cell".
    virtual std::optional<std::string> cellIdentifier() const { return std::nullopt; }
    virtual double cellHeight() const = 0;
};

// A cell that shows a `TableItem`.
class TableItemCell {
public:
    virtual ~TableItemCell() = default;
    virtual const std::shared_ptr<const TableItem>& item() const = 0;
    virtual void setItem(std::shared_ptr<const TableItem> item) = 0;
};

// A table cell that renders its item in itemDidChange().
class TableViewItemCell : public platform::ui::UITableViewCell, public TableItemCell {
public:
    const std::shared_ptr<const TableItem>& item() const override { return item_; }
    void setItem(std::shared_ptr<const TableItem> item) override {
        item_ = std::move(item);
        itemDidChange();
    }

protected:
    virtual void itemDidChange() {}

private:
    std::shared_ptr<const TableItem> item_;
};

// Serves a table from `tableItems`: one section, a row per item, its height from the item, and pull
// to refresh that calls reloadItems(). The subclass gives the table and registers its cells.
class ItemsTableController : public BaseViewController,
                             public platform::ui::UITableViewDataSource,
                             public platform::ui::UITableViewDelegate {
public:
    // The table, held weakly (its superview owns it); the controller becomes its data source and
    // delegate.
    std::shared_ptr<platform::ui::UITableView> tableView() const { return tableView_.lock(); }
    virtual void setTableView(const std::shared_ptr<platform::ui::UITableView>& table);
    virtual const std::shared_ptr<platform::ui::UIRefreshControl>& refreshControl();
    std::vector<std::shared_ptr<const TableItem>> tableItems;

    void viewDidLoad() override;
    // Adds the refresh control to the table; a subclass that wants no pull to refresh overrides it
    // with nothing.
    virtual void setupRefreshControl();
    // What a pull asks for; nothing here. The refresh goes on until the subclass ends it.
    virtual void reloadItems() {}
    // Animated, rows re-measure in place and the content inset comes back over 0.3 s.
    virtual void reload(bool animated);
    // Runs for every cell before it gets its item (to wire callbacks).
    virtual void configure(TableItemCell& cell) { (void)cell; }

    int numberOfRows(platform::ui::UITableView&, int section) override;
    std::shared_ptr<platform::ui::UITableViewCell> cellForRow(platform::ui::UITableView& table,
                                                              platform::ui::IndexPath indexPath) override;
    std::optional<double> heightForRow(platform::ui::UITableView&,
                                       platform::ui::IndexPath indexPath) override;

private:
    std::weak_ptr<platform::ui::UITableView> tableView_;
    std::shared_ptr<platform::ui::UIRefreshControl> refreshControl_;
};

}  // namespace mirevan

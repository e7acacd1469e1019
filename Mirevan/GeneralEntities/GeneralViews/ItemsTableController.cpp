#include <Mirevan/GeneralEntities/GeneralViews/ItemsTableController.h>

#include <Runtime/Error.h>
#include <Runtime/Guard.h>

namespace mirevan {

namespace ui = platform::ui;

void ItemsTableController::setTableView(const std::shared_ptr<ui::UITableView>& table) {
    tableView_ = table;
    if (!table) return;
    auto self = std::dynamic_pointer_cast<ItemsTableController>(shared_from_this());
    table->setDataSource(std::weak_ptr<ui::UITableViewDataSource>(self));
    table->setDelegate(std::weak_ptr<ui::UITableViewDelegate>(self));
}

const std::shared_ptr<ui::UIRefreshControl>& ItemsTableController::refreshControl() {
    if (!refreshControl_) refreshControl_ = std::make_shared<ui::UIRefreshControl>();
    return refreshControl_;
}

void ItemsTableController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setupRefreshControl();
}

void ItemsTableController::setupRefreshControl() {
    auto table = tableView();
    if (!table) return;
    table->addSubview(refreshControl());
    refreshControl()->addTarget(
        ui::UIControlEvents::valueChanged,
        platform::guard(weak_from_this(), [](ui::UIViewController& self, ui::UIControl&) {
            static_cast<ItemsTableController&>(self).reloadItems();
        }));
}

void ItemsTableController::reload(bool animated) {
    auto table = tableView();
    if (!table) return;
    if (!animated) {
        table->reloadData();
        return;
    }
    // A deep bottom inset keeps the rows from jumping while their heights change.
    const auto inset = table->contentInset();
    auto deep = inset;
    deep.bottom = 1000;
    table->setContentInset(deep);
    std::weak_ptr<ui::UITableView> weakTable = table;
    table->performBatchUpdates([] {},
                               [weakTable, inset](bool) {
                                   auto table = weakTable.lock();
                                   if (!table) return;
                                   ui::UIView::animate(0.3,
                                                       [table, inset] { table->setContentInset(inset); });
                               });
}

int ItemsTableController::numberOfRows(ui::UITableView&, int) {
    return int(tableItems.size());
}

std::shared_ptr<ui::UITableViewCell> ItemsTableController::cellForRow(ui::UITableView& table,
                                                                      ui::IndexPath indexPath) {
    const auto& item = tableItems.at(std::size_t(indexPath.row()));
    auto cell = table.dequeueReusableCell(item->cellIdentifier().value_or("Cell"), indexPath);
    auto* itemCell = dynamic_cast<TableItemCell*>(cell.get());
    if (!itemCell)
        throw platform::Error("The cell registered as '" + item->cellIdentifier().value_or("Cell") +
                              "' does not show table items");
    configure(*itemCell);
    itemCell->setItem(item);
    return cell;
}

std::optional<double> ItemsTableController::heightForRow(ui::UITableView&, ui::IndexPath indexPath) {
    return tableItems.at(std::size_t(indexPath.row()))->cellHeight();
}

}  // namespace mirevan

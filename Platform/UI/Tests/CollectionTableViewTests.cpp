#include <UI/Collection/UITableView.h>
#include <UI/Kit/UIWindow.h>

#include <Runtime/Error.h>
#include <Runtime/ManualClock.h>

#include <gtest/gtest.h>

namespace platform::ui {
namespace {

struct TextCell : UITableViewCell {
    std::string text;
    // Sizes itself: 20 points a line, a line per 10 characters.
    gfx::Size sizeThatFits(gfx::Size size) const override {
        return {size.width, 20.0 * (1 + static_cast<double>(text.size()) / 10)};
    }
};

struct Table : UITableViewDataSource, UITableViewDelegate {
    std::vector<std::string> rows;
    std::vector<std::string> calls;
    int numberOfRows(UITableView&, int) override { return static_cast<int>(rows.size()); }
    std::shared_ptr<UITableViewCell> cellForRow(UITableView& table, IndexPath p) override {
        auto cell = std::static_pointer_cast<TextCell>(table.dequeueReusableCell("text", p));
        cell->text = rows[static_cast<std::size_t>(p.row())];
        return cell;
    }
    std::optional<double> heightForRow(UITableView&, IndexPath p) override {
        if (p.row() == 1) return 80;
        if (p.row() == 2) return UITableView::automaticDimension;
        return std::nullopt;
    }
    void didSelectRow(UITableView&, IndexPath p) override {
        calls.push_back("select " + std::to_string(p.row()));
    }
};

class TableViewTest : public ::testing::Test {
protected:
    TableViewTest() {
        table->registerCell<TextCell>("text");
        window->addSubview(table);
    }
    void show(std::vector<std::string> rows) {
        source->rows = std::move(rows);
        table->setDataSource(source);
        table->setDelegate(source);
        table->layoutIfNeeded();
        // The first row at the window's top edge, under the status bar (the list rests below it).
        table->setContentOffset({0, 0});
        table->layoutIfNeeded();
    }
    ManualClockScope clock;
    Window surface;
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(surface);
    std::shared_ptr<UITableView> table = std::make_shared<UITableView>(gfx::Rect{0, 0, 390, 844});
    std::shared_ptr<Table> source = std::make_shared<Table>();
};

TEST_F(TableViewTest, RowsTakeTheirHeightsFromTheDelegateTheTableOrTheirCell) {
    show({"a", "b", "thirty characters of some text", "d"});
    EXPECT_EQ(table->cellForRow({0, 0})->frame(), (gfx::Rect{0, 0, 390, 44}));
    EXPECT_EQ(table->cellForRow({0, 1})->frame(), (gfx::Rect{0, 44, 390, 80}));
    EXPECT_EQ(table->cellForRow({0, 2})->frame(), (gfx::Rect{0, 124, 390, 80}));
    EXPECT_EQ(table->cellForRow({0, 3})->frame().minY(), 204);
    EXPECT_EQ(table->contentSize().height, 248);
    EXPECT_EQ(table->visibleCells().size(), 4u) << "the measuring cell is not shown";
}

TEST_F(TableViewTest, AnEmptyTableHasNoRows) {
    show({});
    EXPECT_EQ(table->numberOfRows(0), 0);
    EXPECT_TRUE(table->visibleCells().empty());
    EXPECT_EQ(table->contentSize().height, 0);
}

TEST_F(TableViewTest, TapsSelectRowsAndRowUpdatesMoveTheRest) {
    show({"a", "b"});
    window->sendPointer({PointerEvent::Kind::down, 0, {10, 60}, clock->uptime()});
    window->sendPointer({PointerEvent::Kind::up, 0, {10, 60}, clock->uptime()});
    EXPECT_EQ(source->calls, std::vector<std::string>{"select 1"});
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 1}));

    source->rows.insert(source->rows.begin(), "new");
    table->insertRows({{0, 0}});
    clock->advance(0.4);
    EXPECT_EQ(table->cellForRow({0, 2})->frame().minY(), 124) << "heights are asked again for the new places";
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 2}));
}

TEST_F(TableViewTest, ACellThatIsNotATableCellIsRefused) {
    table->registerCell<UICollectionViewCell>("plain");
    EXPECT_THROW(table->dequeueReusableCell("plain", {0, 0}), Error);
}

}  // namespace
}  // namespace platform::ui

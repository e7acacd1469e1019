#include <Mirevan/GeneralEntities/GeneralViews/ItemsTableController.h>

#include <Runtime/ManualClock.h>
#include <Runtime/RunLoop.h>
#include <UI/Kit/Layout/ConstraintMaker.h>
#include <UI/Kit/UIWindow.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace mirevan;
namespace gfx = platform::gfx;
namespace ui = platform::ui;

namespace {

using ListPointerKind = platform::ui::PointerEvent::Kind;

struct TextRowItem final : TableItem {
    std::string text;
    std::optional<std::string> identifier;
    double height = 50;
    TextRowItem(std::string text, std::optional<std::string> identifier = std::nullopt, double height = 50)
        : text(std::move(text)), identifier(std::move(identifier)), height(height) {}
    std::optional<std::string> cellIdentifier() const override { return identifier; }
    double cellHeight() const override { return height; }
};

// Writes what it renders, so the tests see which cell class showed which item, and in which order
// the controller wired and filled it.
struct RecordingItemCell : TableViewItemCell {
    std::string kind = "plain";
    std::vector<std::string>* log = nullptr;
    void itemDidChange() override {
        if (log) log->push_back(kind + ":" + static_cast<const TextRowItem&>(*item()).text);
    }
};
struct HeaderItemCell : RecordingItemCell {
    HeaderItemCell() { kind = "header"; }
};

// The missions-like screen: a full-screen table and its cells, counting pulls.
struct MissionsLikeController : ItemsTableController {
    std::shared_ptr<ui::UITableView> table = std::make_shared<ui::UITableView>();
    std::vector<std::string> log;
    int reloads = 0;
    void viewDidLoad() override {
        table->core().alwaysBounceVertical = true;
        table->registerCell<RecordingItemCell>("Cell");
        table->registerCell<HeaderItemCell>("Header");
        view()->addSubview(table);
        ui::makeConstraints(*table, [](ui::ConstraintMaker& make) { make.edges().equalToSuperview(); });
        setTableView(table);
        ItemsTableController::viewDidLoad();
    }
    void configure(TableItemCell& cell) override {
        auto& recording = dynamic_cast<RecordingItemCell&>(cell);
        recording.log = &log;
        log.push_back("configure");
    }
    void reloadItems() override { ++reloads; }
};

class ItemsTableListTests : public ::testing::Test {
protected:
    platform::ManualClockScope clock;
    ui::Window surface{ui::Window::Configuration{{390, 844}, 1, {}}};
    std::shared_ptr<ui::UIWindow> window = std::make_shared<ui::UIWindow>(surface);
    std::shared_ptr<MissionsLikeController> screen = std::make_shared<MissionsLikeController>();

    void SetUp() override {
        ui::setRootViewController(*window, screen);
        advance(0);
    }
    void advance(double seconds) {
        clock->advance(seconds);
        platform::RunLoop::main()->runUntilIdle();
        window->layoutAndDisplay();
    }
    // A slow drag down by `distance`, then the finger lifts.
    void pull(double distance) {
        gfx::Point at{195, 200};
        window->sendPointer({ListPointerKind::down, 0, at, clock->uptime()});
        for (int i = 1; i <= 10; ++i) {
            advance(0.03);
            window->sendPointer(
                {ListPointerKind::move, 0, {at.x, at.y + distance * i / 10}, clock->uptime()});
        }
        advance(0.03);
        window->sendPointer({ListPointerKind::up, 0, {at.x, at.y + distance}, clock->uptime()});
        advance(1);
    }
};

}  // namespace

TEST_F(ItemsTableListTests, EachItemIsShownByItsCellWiredBeforeItGetsTheItem) {
    EXPECT_EQ(screen->table->numberOfRows(0), 0) << "no items, no rows";
    screen->tableItems = {std::make_shared<TextRowItem>("Quests", "Header", 80),
                          std::make_shared<TextRowItem>("Say hello")};
    screen->reload(false);
    advance(0);
    ASSERT_EQ(screen->table->numberOfRows(0), 2);
    EXPECT_EQ(screen->log,
              (std::vector<std::string>{"configure", "header:Quests", "configure", "plain:Say hello"}));
    EXPECT_EQ(screen->table->cellForRow({0, 1})->frame(), (gfx::Rect{0, 80, 390, 50}))
        << "heights from the items";
}

TEST_F(ItemsTableListTests, APullRefreshesOnceAndTheRefreshLastsUntilEnded) {
    screen->tableItems = {std::make_shared<TextRowItem>("Say hello")};
    screen->reload(false);
    advance(0);
    pull(30);
    EXPECT_EQ(screen->reloads, 0) << "too short a pull";
    pull(150);
    EXPECT_EQ(screen->reloads, 1);
    EXPECT_TRUE(screen->refreshControl()->isRefreshing());
    pull(150);
    EXPECT_EQ(screen->reloads, 1) << "still refreshing: the base class never ends it";
    screen->refreshControl()->endRefreshing();
    pull(150);
    EXPECT_EQ(screen->reloads, 2);
}

TEST_F(ItemsTableListTests, AnAnimatedReloadEndsWithTheInsetItStartedWith) {
    screen->tableItems = {std::make_shared<TextRowItem>("Say hello")};
    screen->reload(false);
    screen->table->setContentInset({0, 0, 24, 0});
    advance(0);
    screen->tableItems = {std::make_shared<TextRowItem>("Say hello", std::nullopt, 120)};
    screen->reload(true);
    EXPECT_EQ(screen->table->contentInset().bottom, 1000) << "deep while the rows re-measure";
    advance(1);
    EXPECT_EQ(screen->table->contentInset().bottom, 24);
    EXPECT_EQ(screen->table->cellForRow({0, 0})->frame().height(), 120);
}

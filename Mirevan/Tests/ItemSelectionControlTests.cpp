#include <Mirevan/Utilities/DesignSystem/ItemSelectionControl.h>

#include <Runtime/ManualClock.h>
#include <Runtime/RunLoop.h>
#include <UI/Kit/Layout/ViewLayout.h>
#include <UI/Kit/UIWindow.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace mirevan;
namespace gfx = platform::gfx;
namespace ui = platform::ui;

namespace {

using SelectionPointerKind = platform::ui::PointerEvent::Kind;

// A colour swatch of the avatar panels.
struct SwatchCell : ui::UICollectionViewCell {
    int swatchId = -1;
    bool loading = false;
};

struct SwatchItem {
    using Cell = SwatchCell;
    using ItemID = int;
    int swatch = 0;
    std::shared_ptr<int> configures;
    int id() const { return swatch; }
    void configure(ui::UICollectionViewCell& cell) const {
        static_cast<SwatchCell&>(cell).swatchId = swatch;
        ++*configures;
    }
    void setLoading(bool loading, ui::UICollectionViewCell& cell) const {
        static_cast<SwatchCell&>(cell).loading = loading;
    }
};

using SwatchControl = DesignSystem::Components::ItemSelectionControl<SwatchItem>;

// Hears what the control plays instead of vibrating.
class SelectionRecordingHaptics final : public HapticController {
public:
    std::vector<std::string>* log = nullptr;
    void play(const HapticEvent& event) override {
        log->push_back(&event == &HapticEvent::selection() ? "haptic:selection" : "haptic:other");
    }
};

// A customisation panel: the control pinned to the top of the screen, full width.
class ItemSelectionControlTests : public ::testing::Test {
protected:
    platform::ManualClockScope clock;
    ui::Window surface{ui::Window::Configuration{{390, 400}, 1, {}}};
    std::shared_ptr<ui::UIWindow> window = std::make_shared<ui::UIWindow>(surface);
    std::shared_ptr<SwatchControl> control = SwatchControl::make();
    std::shared_ptr<int> configures = std::make_shared<int>(0);

    std::vector<SwatchItem> swatches(int from, int count) {
        std::vector<SwatchItem> items;
        for (int i = 0; i < count; ++i) items.push_back({from + i, configures});
        return items;
    }
    void place(std::optional<double> height) {
        window->addSubview(control);
        control->translatesAutoresizingMaskIntoConstraints = false;
        const auto w = ui::anchors(*window);
        const auto c = ui::anchors(*control);
        std::vector<ui::LayoutConstraintPtr> constraints{c.left.equalTo(w.left), c.right.equalTo(w.right),
                                                         c.top.equalTo(w.top)};
        if (height) constraints.push_back(c.height.equalToConstant(*height));
        ui::LayoutConstraint::activate(constraints);
        advance();
    }
    // Two frames: a height the content asks for in one pass is laid out in the next, as on screen.
    void advance() {
        for (int frame = 0; frame < 2; ++frame) {
            platform::RunLoop::main()->runUntilIdle();
            window->layoutAndDisplay();
        }
    }
    std::shared_ptr<SwatchCell> shownCell(int index) {
        return std::static_pointer_cast<SwatchCell>(control->collectionView().cellForItem({0, index}));
    }
    // Where an item's centre is on screen.
    gfx::Point onScreen(int index) {
        auto cell = shownCell(index);
        return cell->convert(gfx::Point{cell->bounds().midX(), cell->bounds().midY()}, window.get());
    }
};

}  // namespace

TEST_F(ItemSelectionControlTests, TheRequestedHeightIsOneRowInCompactStyleAndTheContentInAGrid) {
    EXPECT_EQ(control->preferredHeight(), 0);
    EXPECT_EQ(control->intrinsicContentSize().height, ui::UIView::kNoIntrinsicMetric) << "nothing to show";

    control->collectionView().setContentInset({15, 0, 0, 0});
    control->setStyle(SwatchControl::Style::compact);
    control->setItemSize({84, 84});
    control->setItems(swatches(0, 30));
    place(std::nullopt);
    EXPECT_EQ(control->preferredHeight(), 99) << "whatever the content's width";
    EXPECT_EQ(control->frame().height(), 99);

    // A grid of 12 swatches 60 high, five to a line of 390: three lines with 10 between them.
    control->setStyle(SwatchControl::Style::regular);
    control->setItemSize({60, 60});
    control->setItems(swatches(100, 12));
    advance();
    EXPECT_EQ(control->collectionView().contentSize().height, 200);
    EXPECT_EQ(control->preferredHeight(), 215);
    EXPECT_EQ(control->frame().height(), 215);
}

TEST_F(ItemSelectionControlTests, TheSameItemsKeepTheSelectionAndANewListClearsItAndReloads) {
    control->setItemSize({60, 60});
    control->setItems(swatches(0, 6));
    place(300);
    control->select(2, false);
    ASSERT_EQ(control->selectedIndex(), 2);
    const int configuredOnce = *configures;
    EXPECT_EQ(configuredOnce, 6);

    control->setItems(swatches(0, 6));  // new values, the same identifiers in the same order
    advance();
    EXPECT_EQ(control->selectedIndex(), 2);
    EXPECT_EQ(*configures, configuredOnce) << "not reloaded";

    control->setItems(swatches(1, 6));
    advance();
    EXPECT_EQ(control->selectedIndex(), std::nullopt);
    EXPECT_EQ(*configures, 2 * configuredOnce) << "reloaded";
    EXPECT_EQ(shownCell(0)->swatchId, 1);
}

TEST_F(ItemSelectionControlTests, ASelectionBeforeTheFirstLayoutLandsWhenTheContentHasASize) {
    control->setStyle(SwatchControl::Style::compact);
    control->setItemSize({84, 84});
    control->setItems(swatches(0, 20));
    control->select(15, false);
    EXPECT_EQ(control->selectedIndex(), std::nullopt) << "nothing laid out yet";

    place(std::nullopt);
    EXPECT_EQ(control->selectedIndex(), 15);
    ASSERT_TRUE(shownCell(15));
    EXPECT_TRUE(shownCell(15)->isSelected());
    EXPECT_NEAR(onScreen(15).x, 195, 0.5) << "scrolled to the middle";
    EXPECT_FALSE(control->layoutBlock) << "the waiting selection ran once";

    // The selected item is visible: selecting it again leaves the row where the user put it.
    const auto offset = control->collectionView().contentOffset();
    control->collectionView().setContentOffset({offset.x + 30, offset.y});
    advance();
    control->select(15, false);
    advance();
    EXPECT_EQ(control->collectionView().contentOffset().x, offset.x + 30);

    // Another item off screen: the old one is deselected and the new one centred.
    control->select(1, false);
    advance();
    EXPECT_EQ(control->collectionView().indexPathsForSelectedItems(), (std::vector<ui::IndexPath>{{0, 1}}));
    EXPECT_NEAR(onScreen(1).x, 94 + 42, 0.5) << "as near the middle as the content's start allows";
}

TEST_F(ItemSelectionControlTests, ATapPlaysTheHapticThenReportsTheItemWithoutSelectingIt) {
    std::vector<std::string> log;
    SelectionRecordingHaptics haptics;
    haptics.log = &log;
    control->haptics = &haptics;
    control->onUserTap = [&](const SwatchItem& item) { log.push_back("tap:" + std::to_string(item.swatch)); };
    control->setItemSize({60, 60});
    control->setItems(swatches(10, 8));
    place(300);
    control->select(0, false);

    const gfx::Point target = onScreen(3);
    window->sendPointer({SelectionPointerKind::down, 0, target, clock->uptime()});
    window->sendPointer({SelectionPointerKind::up, 0, target, clock->uptime()});
    advance();
    EXPECT_EQ(log, (std::vector<std::string>{"haptic:selection", "tap:13"}));
    EXPECT_EQ(control->selectedIndex(), 0) << "the owner selects when it takes the choice";
}

TEST_F(ItemSelectionControlTests, LoadingIdentifiersReachTheVisibleCellsAndNewOnes) {
    control->setItemSize({60, 60});
    control->setItems(swatches(0, 8));
    place(300);
    control->setLoadingItemIDs({2, 5});
    for (int i = 0; i < 8; ++i) EXPECT_EQ(shownCell(i)->loading, i == 2 || i == 5) << i;

    control->setLoadingItemIDs({5});
    EXPECT_FALSE(shownCell(2)->loading);
    control->setItems(swatches(4, 8));
    advance();
    EXPECT_TRUE(shownCell(1)->loading) << "swatch 5 in a fresh cell";
    EXPECT_FALSE(shownCell(0)->loading);
}

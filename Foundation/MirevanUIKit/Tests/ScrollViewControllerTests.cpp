#include <MirevanUIKit/ScrollViewController.h>

#include "KitFixture.h"

#include <Reactive/Sink.h>

using namespace mirevan;
using mirevan::testing::KitFixture;
namespace ui = platform::ui;

namespace {

class ScrollViewControllerTests : public KitFixture {
protected:
    void hostList() {
        std::vector<ui::AnyView> rows;
        for (int i = 0; i < 40; ++i)
            rows.push_back(ui::Text("Row " + std::to_string(i)) | ui::frame(std::nullopt, 60));
        host(ui::AnyView(ui::ScrollView(ui::AnyView(ui::VStack(ui::HorizontalAlignment::center, 0, rows)))) |
             attachScrollViewController(controller) | ui::accessibilityIdentifier("list"));
    }
    double rowTop() { return driver().frameOfText("Row 5").minY(); }
    std::shared_ptr<ScrollViewController> controller = std::make_shared<ScrollViewController>();
};

TEST_F(ScrollViewControllerTests, ReportsTheEndOfADragWithItsRestingOffset) {
    hostList();
    std::vector<ScrollViewController::EndDraggingParameters> ends;
    auto subscription =
        controller->draggingEnded | platform::sink([&](auto event) { ends.push_back(event.second); });
    const double before = rowTop();
    driver().drag({195, 600}, {195, 400}, 1.0);
    driver().advance(2);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_GT(ends[0].targetContentOffset.y, 150);
    EXPECT_NEAR(rowTop(), before - ends[0].targetContentOffset.y, 2);  // the rest lands on whole pixels
    EXPECT_FALSE(controller->isDragging.value());
}

TEST_F(ScrollViewControllerTests, ModelEntriesReachTheScrollViewWhenItIsUpdated) {
    controller->setProperty(ScrollViewProperties::isScrollEnabled(), std::optional<bool>(false));
    hostList();
    EXPECT_EQ(controller->scrollViewModel.value().get(ScrollViewProperties::isScrollEnabled()), false);
    const double before = rowTop();
    driver().drag({195, 600}, {195, 400}, 1.0);
    driver().advance(2);
    EXPECT_NEAR(rowTop(), before, 0.5);
}

TEST_F(ScrollViewControllerTests, ControllersNeverForwardToEachOther) {
    ui::ScrollCore* found = nullptr;
    host(ui::AnyView(ui::ScrollView(ui::AnyView(ui::Text("Row")))) |
         underlyingScrollView([&](ui::ScrollCore& core) { found = &core; }));
    ASSERT_NE(found, nullptr);
    ui::ScrollCore& core = *found;
    ASSERT_EQ(core.delegate, nullptr);

    auto d = std::make_shared<ScrollViewController>();
    auto a = std::make_shared<ScrollViewController>();
    auto b = std::make_shared<ScrollViewController>();
    d->attach(core);
    EXPECT_TRUE(d->scrollViewDelegate.expired()) << "no delegate before: nothing to forward to";
    a->attach(core);
    EXPECT_TRUE(a->scrollViewDelegate.expired()) << "A takes what D forwarded to (nothing), not D";
    a->scrollViewDelegate = d;  // as if A had replaced D
    b->attach(core);
    EXPECT_EQ(b->scrollViewDelegate.lock(), d) << "B takes over what A forwarded to, not A";
    EXPECT_EQ(core.delegate, b.get());

    // Attaching again keeps what it forwards to and writes the properties again.
    b->setProperty(ScrollViewProperties::isScrollEnabled(), std::optional<bool>(false));
    b->attach(core);
    EXPECT_EQ(b->scrollViewDelegate.lock(), d);
    EXPECT_FALSE(core.isScrollEnabled);
    core.delegate = nullptr;
}

}  // namespace

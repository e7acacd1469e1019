#include <UI/Collection/UICollectionViewCell.h>
#include <UI/Kit/Layout/ConstraintMaker.h>
#include <UI/Kit/UIWindow.h>

#include <Runtime/ManualClock.h>

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::ui;

namespace {

struct SafeAreaScreen {
    ManualClockScope clock;
    Window surface;
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(surface);
    std::shared_ptr<UIView> root = std::make_shared<UIView>();
    SafeAreaScreen() { window->setRootView(root); }
    void layout() { window->layoutAndDisplay(); }
};

// Counts the safe-area callbacks it hears.
class Watching : public UIView {
public:
    using UIView::UIView;
    void safeAreaInsetsDidChange() override { ++changes; }
    int changes = 0;
};

TEST(KitSafeArea, AViewGetsThePartOfItsSuperviewsSafeAreaItOverlapsAndHearsChanges) {
    SafeAreaScreen s;
    auto top = std::make_shared<Watching>(Rect{0, 20, 390, 100});
    s.root->addSubview(top);
    s.layout();
    EXPECT_EQ(top->safeAreaInsets(), (EdgeInsets{27, 0, 0, 0}));
    int heard = top->changes;
    EXPECT_GT(heard, 0);
    top->setFrame({0, 300, 390, 100});
    s.layout();
    EXPECT_EQ(top->safeAreaInsets(), EdgeInsets{});
    EXPECT_EQ(top->changes, heard + 1);
}

TEST(KitSafeArea, MarginsAreMeasuredFromTheSafeAreaUnlessTurnedOff) {
    SafeAreaScreen s;
    auto text = std::make_shared<UIView>();
    s.root->addSubview(text);
    makeConstraints(*text, [&](ConstraintMaker& make) { make.edges().equalTo(layoutMarginsGuide(*s.root)); });
    s.layout();
    EXPECT_EQ(s.root->effectiveLayoutMargins(), (EdgeInsets{47 + 8, 8, 34 + 8, 8}));
    EXPECT_EQ(text->frame(), Rect(8, 55, 374, 844 - 55 - 42));
    s.root->insetsLayoutMarginsFromSafeArea = false;
    s.root->setNeedsLayout();
    s.layout();
    EXPECT_EQ(text->frame(), Rect(8, 8, 374, 828));
}

TEST(KitCells, TheContentViewFollowsTheCellHoweverItIsResized) {
    auto cell = std::make_shared<UICollectionViewCell>();
    for (Rect frame : {Rect{0, 0, 390, 44}, Rect{10, 20, 200, 80}, Rect{0, 0, 320, 30}}) {
        cell->setFrame(frame);
        EXPECT_EQ(cell->contentView().frame(), cell->bounds());
    }
}

}  // namespace

#include <UI/Kit/Controllers/UIHostingController.h>
#include <UI/Kit/Controllers/UINavigationController.h>
#include <UI/Kit/Layout/ConstraintMaker.h>
#include <UI/Kit/UIControls.h>
#include <UI/Kit/UIScrollView.h>
#include <UI/TestDriver.h>
#include <UI/UI.h>

#include <Runtime/ManualClock.h>
#include <Runtime/RunLoop.h>

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::ui;

namespace {

constexpr double kStatusBar = 47, kHomeIndicator = 34;

// A screen as feature code writes one: a scroll view filling the view, and a title pinned to the
// top of the safe area; it counts the safe-area callbacks it hears.
class ListScreen : public UIViewController {
public:
    void viewDidLoad() override {
        scroll->setFrame(view()->bounds());
        scroll->autoresizingMask = UIViewAutoresizing::flexibleWidth | UIViewAutoresizing::flexibleHeight;
        scroll->setContentSize({390, 3000});
        view()->addSubview(scroll);
        view()->addSubview(title);
        makeConstraints(*title, [&](ConstraintMaker& make) {
            make.top().equalTo(safeAreaLayoutGuide(*view()));
            make.left().right().equalToSuperview();
            make.height().equalTo(30);
        });
    }
    void viewSafeAreaInsetsDidChange() override { ++safeAreaChanges; }

    std::shared_ptr<UIScrollView> scroll = std::make_shared<UIScrollView>();
    std::shared_ptr<UIView> title = std::make_shared<UIView>();
    int safeAreaChanges = 0;
};

struct InsetScreen {
    ManualClockScope clock;
    Window surface;
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(surface);
    void layout() { window->layoutAndDisplay(); }
};

TEST(ViewControllerSafeArea, ContentInANavigationControllerStartsBelowTheBar) {
    InsetScreen s;
    auto list = std::make_shared<ListScreen>();
    auto nav = std::make_shared<UINavigationController>(list);
    setRootViewController(*s.window, nav);
    s.layout();

    double belowBar = kStatusBar + UINavigationBar::kHeight;
    EXPECT_EQ(list->view()->safeAreaInsets(), (EdgeInsets{belowBar, 0, kHomeIndicator, 0}));
    EXPECT_EQ(list->title->frame().minY(), belowBar);
    EXPECT_GT(list->safeAreaChanges, 0);
    EXPECT_EQ(list->scroll->adjustedContentInset().top, belowBar);
    EXPECT_EQ(list->scroll->contentOffset().y, -belowBar) << "the first rows show below the bar";

    // Additional insets add to the bar's; content at rest follows.
    list->setAdditionalSafeAreaInsets({10, 0, 0, 0});
    s.layout();
    EXPECT_EQ(list->title->frame().minY(), belowBar + 10);
    EXPECT_EQ(list->scroll->contentOffset().y, -(belowBar + 10));

    nav->setNavigationBarHidden(true, false);
    s.layout();
    EXPECT_EQ(list->title->frame().minY(), kStatusBar + 10);
    EXPECT_EQ(list->scroll->contentOffset().y, -(kStatusBar + 10));

    // Content the user scrolled stays where it is.
    list->scroll->setContentOffset({0, 400});
    nav->setNavigationBarHidden(false, false);
    s.layout();
    EXPECT_EQ(list->title->frame().minY(), belowBar + 10);
    EXPECT_EQ(list->scroll->contentOffset().y, 400);
}

TEST(ViewControllerSafeArea, ContainersAddTheirInsetsToTheirChildren) {
    InsetScreen s;
    auto outer = std::make_shared<UIViewController>();
    auto inner = std::make_shared<ListScreen>();
    setRootViewController(*s.window, outer);
    outer->addChild(inner);
    inner->view()->setFrame(outer->view()->bounds());
    outer->view()->addSubview(inner->view());
    inner->didMove(outer.get());
    auto row = std::make_shared<UIView>(Rect{0, 0, 390, 60});
    inner->scroll->addSubview(row);
    outer->setAdditionalSafeAreaInsets({0, 0, 50, 0});  // a bar of the container's own at the bottom
    inner->setAdditionalSafeAreaInsets({5, 0, 0, 0});
    s.layout();
    EXPECT_EQ(inner->view()->safeAreaInsets(), (EdgeInsets{kStatusBar + 5, 0, kHomeIndicator + 50, 0}));
    EXPECT_EQ(inner->scroll->adjustedContentInset().bottom, kHomeIndicator + 50);
    EXPECT_EQ(row->safeAreaInsets(), EdgeInsets{})
        << "content of a scroll view that insets it for the safe area is under nothing";
    inner->scroll->setContentInsetAdjustmentBehavior(ScrollCore::InsetAdjustment::never);
    s.layout();
    inner->scroll->setContentOffset({0, 0});
    s.layout();
    EXPECT_EQ(row->safeAreaInsets().top, kStatusBar + 5)
        << "without the adjustment the row is under the bars";
}

TEST(ViewControllerSafeArea, AChangeOfTheWindowsSafeAreaReachesControllersAndTheirViews) {
    InsetScreen s;
    auto list = std::make_shared<ListScreen>();
    setRootViewController(*s.window, std::make_shared<UINavigationController>(list));
    RunLoop::main()->runUntilIdle();
    int heard = list->safeAreaChanges;
    double bar = UINavigationBar::kHeight;

    // The status bar grows (a call in progress), then the window turns to landscape.
    s.surface.setSafeAreaInsets({67, 0, kHomeIndicator, 0});
    RunLoop::main()->runUntilIdle();
    EXPECT_EQ(list->safeAreaChanges, heard + 1);
    EXPECT_EQ(list->view()->safeAreaInsets().top, 67 + bar);
    EXPECT_EQ(list->title->frame().minY(), 67 + bar);
    EXPECT_EQ(list->scroll->contentOffset().y, -(67 + bar));

    s.surface.setSize({844, 390});
    s.surface.setSafeAreaInsets({0, 47, 21, 47});
    RunLoop::main()->runUntilIdle();
    EXPECT_EQ(list->view()->frame().size, (Size{844, 390}));
    EXPECT_EQ(list->view()->safeAreaInsets(), (EdgeInsets{bar, 47, 21, 47}));
    EXPECT_EQ(list->title->frame().minY(), bar);
    EXPECT_EQ(list->title->frame().width(), 844);
}

// The node under `node` that shows exactly `text`.
const Node* findText(const Node& node, std::string_view text) {
    if (TestDriver::ownText(node) == text) return &node;
    for (auto& child : node.children())
        if (auto* found = findText(*child, text)) return found;
    return nullptr;
}

// A container feature code writes around a declarative screen.
class HostingContainer : public UIViewController {
public:
    explicit HostingContainer(AnyView content)
        : hosting(std::make_shared<UIHostingController>(std::move(content))) {}
    void viewDidLoad() override {
        addChild(hosting);
        view()->addSubview(hosting->view());
        makeConstraints(*hosting->view(), [](ConstraintMaker& make) { make.edges().equalToSuperview(); });
        hosting->didMove(this);
    }
    std::shared_ptr<UIHostingController> hosting;
};

TEST(UIHostingController, DeclarativeContentInAContainerSitsInTheSafeArea) {
    InsetScreen s;
    auto container = std::make_shared<HostingContainer>(VStack({Text("Top line"), Spacer()}));
    auto nav = std::make_shared<UINavigationController>(container);
    setRootViewController(*s.window, nav);
    s.layout();
    EXPECT_EQ(container->hosting->view()->frame(), s.window->bounds());
    auto& drawn = *container->hosting->view()->layer().node();
    auto* line = findText(drawn, "Top line");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->frameInRoot().minY(), kStatusBar + UINavigationBar::kHeight);

    container->hosting->setRootView(Text("Replaced"));
    s.layout();
    EXPECT_NE(findText(drawn, "Replaced"), nullptr);
    EXPECT_GT(container->hosting->sizeThatFits({390, 0}).height, 0);
}

}  // namespace

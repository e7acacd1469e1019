#include <UI/Kit/Controllers/InputAccessoryHost.h>
#include <UI/Kit/Controllers/UINavigationController.h>
#include <UI/Kit/Controllers/UIViewController.h>

#include <Runtime/Diagnostics.h>
#include <Runtime/ManualClock.h>

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::ui;

namespace {

using Log = std::vector<std::string>;

// Writes its lifecycle callbacks into a shared log.
class Screen : public UIViewController {
public:
    Screen(std::string name, Log& log) : name_(std::move(name)), log_(log) {}
    void viewDidLoad() override { log_.push_back(name_ + " didLoad"); }
    void viewWillAppear(bool) override { log_.push_back(name_ + " willAppear"); }
    void viewDidAppear(bool) override { log_.push_back(name_ + " didAppear"); }
    void viewWillDisappear(bool) override { log_.push_back(name_ + " willDisappear"); }
    void viewDidDisappear(bool) override { log_.push_back(name_ + " didDisappear"); }
    void willMove(UIViewController* parent) override {
        UIViewController::willMove(parent);
        log_.push_back(name_ + (parent ? " willMoveTo parent" : " willMoveTo nil"));
    }
    void didMove(UIViewController* parent) override {
        UIViewController::didMove(parent);
        log_.push_back(name_ + (parent ? " didMoveTo parent" : " didMoveTo nil"));
    }
    UIStatusBarStyle preferredStatusBarStyle() const override { return style; }
    UIStatusBarStyle style = UIStatusBarStyle::darkContent;

private:
    std::string name_;
    Log& log_;
};

struct WindowFixture {
    ManualClockScope clock;
    Window surface;
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(surface);
    Log log;
    std::shared_ptr<Screen> screen(std::string name) {
        return std::make_shared<Screen>(std::move(name), log);
    }
    Log take() { return std::exchange(log, {}); }
};

TEST(ViewControllerLifecycle, PushAndPopCallBothSidesInOrderAndAnimateOnTheClock) {
    WindowFixture f;
    auto a = f.screen("A"), b = f.screen("B");
    auto nav = std::make_shared<UINavigationController>(a);
    setRootViewController(*f.window, nav);
    EXPECT_EQ(f.take(),
              (Log{"A willMoveTo parent", "A didMoveTo parent", "A didLoad", "A willAppear", "A didAppear"}));

    nav->pushViewController(b, true);
    EXPECT_EQ(f.take(), (Log{"B willMoveTo parent", "B didLoad", "A willDisappear", "B willAppear"}));
    ASSERT_NE(b->transitionCoordinator(), nullptr);
    bool alongsideEnded = false;
    b->transitionCoordinator()->animateAlongsideTransition(
        nullptr, [&](auto& c) { alongsideEnded = !c.isCancelled(); });
    f.clock->advance(0.2);
    EXPECT_TRUE(f.log.empty()) << "still sliding";
    EXPECT_EQ(nav->topViewController(), b.get()) << "the stack changes at once";
    f.clock->advance(0.2);
    EXPECT_EQ(f.take(), (Log{"A didDisappear", "B didAppear", "B didMoveTo parent"}));
    EXPECT_TRUE(alongsideEnded);
    EXPECT_EQ(b->transitionCoordinator(), nullptr);
    EXPECT_EQ(b->view()->frame(), f.window->bounds());
    EXPECT_EQ(a->viewIfLoaded()->superview(), nullptr);
    EXPECT_EQ(nav->navigationBar().items().size(), 2u);

    EXPECT_EQ(nav->popViewController(false), b);
    EXPECT_EQ(f.take(), (Log{"B willMoveTo nil", "B willDisappear", "A willAppear", "B didDisappear",
                             "B didMoveTo nil", "A didAppear"}));
    EXPECT_EQ(nav->popViewController(false), nullptr) << "the root stays";
    EXPECT_EQ(b->parent(), nullptr);
    std::weak_ptr<Screen> popped = b;
    b.reset();
    EXPECT_TRUE(popped.expired()) << "nothing holds on to a popped screen";
}

TEST(ViewControllerTransitions, EdgeDragPopsPastHalfWayAndSnapsBackShortOfIt) {
    WindowFixture f;
    auto a = f.screen("A"), b = f.screen("B");
    auto nav = std::make_shared<UINavigationController>(a);
    setRootViewController(*f.window, nav);
    nav->pushViewController(b, false);
    f.take();
    auto drag = [&](double fromX, double toX) {
        using Kind = PointerEvent::Kind;
        f.window->sendPointer({Kind::down, 0, {fromX, 400}, f.clock->uptime()});
        for (int i = 1; i <= 10; ++i) {
            f.clock->advance(0.05);
            f.window->sendPointer({Kind::move, 0, {fromX + (toX - fromX) * i / 10, 400}, f.clock->uptime()});
        }
        f.clock->advance(0.2);  // held still: no fling
        f.window->sendPointer({Kind::move, 0, {toX, 400}, f.clock->uptime()});
        f.window->sendPointer({Kind::up, 0, {toX, 400}, f.clock->uptime()});
    };

    drag(5, 120);
    double released = b->view()->layer().presentation()->frame().minX();
    EXPECT_NEAR(released, 115, 15) << "it followed the finger";
    f.clock->advance(0.05);
    EXPECT_LT(b->view()->layer().presentation()->frame().minX(), released)
        << "short of half way it slides back";
    f.clock->advance(1);
    EXPECT_EQ(b->view()->frame().minX(), 0);
    EXPECT_EQ(f.take(), (Log{"B willMoveTo nil", "B willDisappear", "A willAppear", "B didMoveTo parent",
                             "A willDisappear", "A didDisappear", "B willAppear", "B didAppear"}));
    EXPECT_EQ(nav->topViewController(), b.get());
    EXPECT_EQ(b->parent(), nav.get());

    drag(100, 300);
    f.clock->advance(1);
    EXPECT_TRUE(f.take().empty()) << "a drag away from the edge does nothing";

    drag(5, 300);
    EXPECT_GT(b->view()->layer().presentation()->frame().minX(), 250) << "it follows the finger";
    f.clock->advance(0.4);
    EXPECT_EQ(f.take(), (Log{"B willMoveTo nil", "B willDisappear", "A willAppear", "B didDisappear",
                             "B didMoveTo nil", "A didAppear"}));
    EXPECT_EQ(nav->topViewController(), a.get());
    EXPECT_EQ(a->view()->frame(), f.window->bounds());
}

TEST(ViewControllerLifecycle, PresentAndDismissByStyle) {
    struct Case {
        UIModalPresentationStyle style;
        bool presenterLeaves;
        double presentedTop;
    };
    for (auto c : {Case{UIModalPresentationStyle::fullScreen, true, 0},
                   Case{UIModalPresentationStyle::overFullScreen, false, 0},
                   Case{UIModalPresentationStyle::pageSheet, false, 57}}) {
        WindowFixture f;
        auto root = f.screen("R"), modal = f.screen("M");
        setRootViewController(*f.window, root);
        f.take();
        modal->modalPresentationStyle = c.style;
        modal->style = UIStatusBarStyle::lightContent;
        bool presented = false, dismissed = false;
        root->present(modal, true, [&] { presented = true; });
        Log expectedStart{"M didLoad", "M willAppear"};
        if (c.presenterLeaves) expectedStart.push_back("R willDisappear");
        EXPECT_EQ(f.take(), expectedStart);
        f.clock->advance(0.5);
        Log expectedEnd{"M didAppear"};
        if (c.presenterLeaves) expectedEnd.push_back("R didDisappear");
        EXPECT_EQ(f.take(), expectedEnd);
        EXPECT_TRUE(presented);
        EXPECT_EQ(root->presentedViewController(), modal);
        EXPECT_EQ(modal->presentingViewController(), root);
        EXPECT_EQ(modal->view()->convert(Point{0, 0}, nullptr).y, c.presentedTop);
        EXPECT_EQ(root->view()->window() == nullptr, c.presenterLeaves);
        EXPECT_EQ(statusBarStyle(*f.window), UIStatusBarStyle::lightContent)
            << "the frontmost controller decides";

        modal->dismiss(true, [&] { dismissed = true; });
        f.clock->advance(0.5);
        Log expectedDismiss{"M willDisappear"};
        if (c.presenterLeaves) expectedDismiss.push_back("R willAppear");
        expectedDismiss.push_back("M didDisappear");
        if (c.presenterLeaves) expectedDismiss.push_back("R didAppear");
        EXPECT_EQ(f.take(), expectedDismiss);
        EXPECT_TRUE(dismissed);
        EXPECT_EQ(root->presentedViewController(), nullptr);
        EXPECT_EQ(modal->viewIfLoaded()->window(), nullptr);
        EXPECT_NE(root->view()->window(), nullptr);
        EXPECT_EQ(statusBarStyle(*f.window), UIStatusBarStyle::darkContent);
        std::weak_ptr<Screen> gone = modal;
        modal.reset();
        EXPECT_TRUE(gone.expired()) << "nothing holds on to a dismissed screen";
    }
}

TEST(ViewControllerLifecycle, PresentingTwiceOrOutsideAWindowIsRefused) {
    WindowFixture f;
    std::vector<std::string> warnings;
    setDiagnosticSink([&](DiagnosticLevel, std::string_view m) { warnings.emplace_back(m); });
    auto root = f.screen("R"), first = f.screen("1"), second = f.screen("2"), loose = f.screen("L");
    loose->present(second, false);
    EXPECT_EQ(loose->presentedViewController(), nullptr);
    setRootViewController(*f.window, root);
    root->present(first, false);
    root->present(second, false);
    EXPECT_EQ(root->presentedViewController(), first);
    EXPECT_EQ(second->presentingViewController(), nullptr);
    EXPECT_EQ(warnings,
              (std::vector<std::string>{"A controller whose view is not in a window cannot present",
                                        "A controller that is already presenting cannot present another"}));
    setDiagnosticSink({});
    first->present(second, false);
    EXPECT_EQ(first->presentedViewController(), second) << "the chain grows from its top";
    f.take();
    root->dismiss(false);
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_EQ(first->presentedViewController(), nullptr) << "everything above goes with it";
    EXPECT_EQ(second->appearanceState(), UIViewController::AppearanceState::disappeared);
}

// A custom dismissal driven by a drag: the presenter's view stays, and letting go early cancels.
class FadeAnimator : public UIViewControllerAnimatedTransitioning {
public:
    double transitionDuration(const UIViewControllerContextTransitioning*) const override { return 0.25; }
    void animateTransition(UIViewControllerContextTransitioning& context) override {
        auto from = context.view(UITransitionContextKey::from);
        auto* ctx = &context;
        UIView::animate(
            0.25, [from] { from->setAlpha(0); },
            [ctx](bool) { ctx->completeTransition(!ctx->transitionWasCancelled()); });
    }
};

class KeepsPresenter : public UIPresentationController {
public:
    using UIPresentationController::UIPresentationController;
    bool shouldRemovePresentersView() const override { return false; }
    void dismissalTransitionDidEnd(bool completed) override { ends.push_back(completed); }
    std::vector<bool> ends;
};

class DragToDismiss : public UIViewControllerTransitioningDelegate {
public:
    std::shared_ptr<UIPercentDrivenInteractiveTransition> interaction =
        std::make_shared<UIPercentDrivenInteractiveTransition>();
    std::shared_ptr<KeepsPresenter> presentation;
    bool dragging = false;
    std::shared_ptr<UIViewControllerAnimatedTransitioning> animationControllerForDismissed(
        const std::shared_ptr<UIViewController>&) override {
        return std::make_shared<FadeAnimator>();
    }
    std::shared_ptr<UIViewControllerInteractiveTransitioning> interactionControllerForDismissal(
        const std::shared_ptr<UIViewControllerAnimatedTransitioning>&) override {
        return dragging ? interaction : nullptr;
    }
    std::shared_ptr<UIPresentationController> presentationController(
        const std::shared_ptr<UIViewController>& presented,
        const std::shared_ptr<UIViewController>& presenting) override {
        return presentation = std::make_shared<KeepsPresenter>(presented, presenting);
    }
};

TEST(ViewControllerTransitions, InteractiveDismissalCancelsThenFinishes) {
    WindowFixture f;
    auto root = f.screen("R"), detail = f.screen("D");
    setRootViewController(*f.window, root);
    auto delegate = std::make_shared<DragToDismiss>();
    detail->modalPresentationStyle = UIModalPresentationStyle::custom;
    detail->transitioningDelegate = delegate;
    root->present(detail, false);
    f.take();

    delegate->dragging = true;
    bool dismissed = false;
    detail->dismiss(true, [&] { dismissed = true; });
    ASSERT_TRUE(detail->transitionCoordinator()->isInteractive());
    std::vector<bool> interactionEnds;
    detail->transitionCoordinator()->notifyWhenInteractionChanges(
        [&](auto& c) { interactionEnds.push_back(c.isCancelled()); });
    delegate->interaction->update(0.0875);
    delegate->interaction->cancel();
    f.clock->advance(1);
    EXPECT_EQ(f.take(), (Log{"D willDisappear", "D willAppear", "D didAppear"}));
    EXPECT_EQ(interactionEnds, std::vector<bool>{true});
    EXPECT_FALSE(dismissed);
    EXPECT_EQ(root->presentedViewController(), detail);
    EXPECT_NE(detail->view()->window(), nullptr);

    detail->dismiss(true, [&] { dismissed = true; });
    delegate->interaction->update(0.5);
    delegate->interaction->finish();
    EXPECT_FALSE(dismissed) << "finishing plays the rest of the animation";
    f.clock->advance(0.25);
    EXPECT_TRUE(dismissed);
    EXPECT_EQ(f.take(), (Log{"D willDisappear", "D didDisappear"}));
    EXPECT_EQ(delegate->presentation->ends, (std::vector<bool>{false, true}));
    EXPECT_NE(root->view()->window(), nullptr) << "the presenter's view never left";
}

TEST(ViewControllerContainment, ChildAppearsWithItsParent) {
    WindowFixture f;
    auto parent = f.screen("P"), child = f.screen("C");
    parent->addChild(child);
    parent->view()->addSubview(child->view());
    child->didMove(parent.get());
    setRootViewController(*f.window, parent);
    EXPECT_EQ(f.take(), (Log{"C willMoveTo parent", "P didLoad", "C didLoad", "C didMoveTo parent",
                             "P willAppear", "C willAppear", "P didAppear", "C didAppear"}));
    child->willMove(nullptr);
    child->view()->removeFromSuperview();
    child->removeFromParent();
    EXPECT_EQ(f.take(), (Log{"C willMoveTo nil", "C willDisappear", "C didDisappear", "C didMoveTo nil"}));
}

// A chat screen: its accessory view rides on the keyboard and reports where it is.
class ChatScreen : public UIViewController {
public:
    std::shared_ptr<UIView> tracker = std::make_shared<UIView>(Rect{0, 0, 0, 0});
    std::shared_ptr<UIView> inputAccessoryView() const override { return tracker; }
};

TEST(InputAccessoryViews, TrackTheKeyboard) {
    WindowFixture f;
    Keyboard keyboard(f.surface);
    auto chat = std::make_shared<ChatScreen>();
    setRootViewController(*f.window, chat);
    InputAccessoryHost host(*f.window, keyboard);
    host.setActiveResponder(chat.get());
    std::vector<double> tops;
    // What a tracking view sees: each new position of its superview.
    auto observation = host.hostView()->observe(UIViewKey::frame, [&](UIView& v) {
        if (tops.empty() || tops.back() != v.frame().minY()) tops.push_back(v.frame().minY());
    });
    auto trackerTopInWindow = [&] { return chat->tracker->convert(Point{0, 0}, nullptr).y; };
    EXPECT_EQ(trackerTopInWindow(), 844 - 34) << "docked on the safe area without a keyboard";

    keyboard.show();
    f.clock->advance(Keyboard::kAnimationDuration);
    EXPECT_EQ(trackerTopInWindow(), 844 - Keyboard::kDefaultHeight);
    keyboard.setPreferredHeight(300);
    f.clock->advance(Keyboard::kAnimationDuration);
    EXPECT_EQ(trackerTopInWindow(), 844 - 300);
    keyboard.hide();
    f.clock->advance(Keyboard::kAnimationDuration);
    EXPECT_EQ(trackerTopInWindow(), 844 - 34);
    EXPECT_EQ(tops, (std::vector<double>{844 - Keyboard::kDefaultHeight, 844 - 300, 844 - 34}));

    host.setActiveResponder(nullptr);
    EXPECT_EQ(chat->tracker->superview(), nullptr);
}

}  // namespace

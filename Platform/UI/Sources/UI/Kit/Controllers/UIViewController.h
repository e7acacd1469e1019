#pragma once

#include <UI/Kit/Controllers/UIViewControllerTransitioning.h>
#include <UI/Kit/UIWindow.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::ui {

class UINavigationController;
class UINavigationItem;
class TransitionContext;

enum class UIStatusBarStyle { defaultStyle, lightContent, darkContent };

// Manages a view and its place among screens: loading it on first use, the appearance callbacks,
// child controllers, modal presentation and dismissal, navigation and the status bar. Held by
// std::shared_ptr (make it with std::make_shared).
class UIViewController : public UIResponder, public std::enable_shared_from_this<UIViewController> {
public:
    enum class AppearanceState { disappeared, appearing, appeared, disappearing };

    UIViewController();
    ~UIViewController() override;
    UIViewController(const UIViewController&) = delete;
    UIViewController& operator=(const UIViewController&) = delete;

    // --- the view, made by loadView() on first use, then viewDidLoad()
    const std::shared_ptr<UIView>& view();
    bool isViewLoaded() const { return view_ != nullptr; }
    const std::shared_ptr<UIView>& viewIfLoaded() const { return view_; }
    void setView(std::shared_ptr<UIView> view);
    void loadViewIfNeeded() { (void)view(); }
    virtual void loadView();
    virtual void viewDidLoad() {}
    std::string title;

    // --- appearance and layout
    virtual void viewWillAppear(bool animated) { (void)animated; }
    virtual void viewDidAppear(bool animated) { (void)animated; }
    virtual void viewWillDisappear(bool animated) { (void)animated; }
    virtual void viewDidDisappear(bool animated) { (void)animated; }
    // Around each layout pass of the view.
    virtual void viewWillLayoutSubviews() {}
    virtual void viewDidLayoutSubviews() {}
    // The view's safe area is its superview's part plus what the container adds (bars) plus these.
    gfx::EdgeInsets additionalSafeAreaInsets() const { return additionalSafeAreaInsets_; }
    void setAdditionalSafeAreaInsets(gfx::EdgeInsets insets);
    // Runs when the view's safe area changed.
    virtual void viewSafeAreaInsetsDidChange() {}
    // For containers: the safe area of a child's view, given what the view inherits (a bar over the
    // child's view adds its height).
    virtual gfx::EdgeInsets safeAreaInsetsForChild(const UIViewController& child,
                                                   gfx::EdgeInsets inherited) const {
        (void)child;
        return inherited;
    }

    // --- the size the controller's content prefers (zero when it has no preference); the parent, or
    // the presentation controller, hears when it changes.
    Size preferredContentSize() const { return preferredContentSize_; }
    void setPreferredContentSize(Size size);
    virtual void preferredContentSizeDidChange(UIViewController& child) { (void)child; }
    // Containers call these on children whose views come and go; each pair calls will… then did….
    void beginAppearanceTransition(bool isAppearing, bool animated);
    void endAppearanceTransition();
    AppearanceState appearanceState() const { return appearance_; }
    virtual bool shouldAutomaticallyForwardAppearanceMethods() const { return true; }
    bool isBeingPresented() const { return beingPresented_; }
    bool isBeingDismissed() const { return beingDismissed_; }
    bool isMovingToParent() const { return movingToParent_; }
    bool isMovingFromParent() const { return movingFromParent_; }

    // --- child controllers: addChild calls willMove(this); the caller adds the child's view and
    // calls didMove(this). removeFromParent calls didMove(nullptr) after the caller's willMove(nullptr).
    UIViewController* parent() const { return parent_; }
    const std::vector<std::shared_ptr<UIViewController>>& children() const { return children_; }
    void addChild(std::shared_ptr<UIViewController> child);
    void removeFromParent();
    virtual void willMove(UIViewController* parent);
    virtual void didMove(UIViewController* parent);

    // --- modal presentation
    UIModalPresentationStyle modalPresentationStyle = UIModalPresentationStyle::pageSheet;
    std::weak_ptr<UIViewControllerTransitioningDelegate> transitioningDelegate;
    // Presents over the top of this controller's chain. A controller that already presents, or one
    // that is already shown somewhere, is refused with a diagnostic.
    void present(std::shared_ptr<UIViewController> controller, bool animated,
                 std::function<void()> completion = {});
    // Dismisses what this controller presents (and everything above it), or this controller when it
    // presents nothing and was presented.
    void dismiss(bool animated, std::function<void()> completion = {});
    // What this controller presents, or the nearest of its ancestors presents.
    std::shared_ptr<UIViewController> presentedViewController() const;
    std::shared_ptr<UIViewController> presentingViewController() const { return presenting_.lock(); }
    std::shared_ptr<UIPresentationController> presentationController() const { return presentation_; }
    // The transition running for this controller or one of its ancestors; null when none.
    UIViewControllerTransitionCoordinator* transitionCoordinator() const;

    // --- navigation
    UINavigationController* navigationController() const;
    UINavigationItem& navigationItem();

    // --- status bar: the window asks the top controller, which may defer to a child.
    virtual UIStatusBarStyle preferredStatusBarStyle() const { return UIStatusBarStyle::defaultStyle; }
    virtual bool prefersStatusBarHidden() const { return false; }
    virtual UIViewController* childViewControllerForStatusBarStyle() const { return nullptr; }
    virtual UIViewController* childViewControllerForStatusBarHidden() const { return nullptr; }
    void setNeedsStatusBarAppearanceUpdate();

    // --- responder chain: the view's superview (or the presenter) comes next.
    UIResponder* nextResponder() const override;

protected:
    // For containers: the coordinator of their own transitions.
    void setTransitionCoordinator(UIViewControllerTransitionCoordinator* coordinator) {
        coordinator_ = coordinator;
    }

private:
    friend class TransitionContext;
    friend class UINavigationController;
    void forwardAppearance(bool begin, bool isAppearing, bool animated);
    void runPresentation(std::shared_ptr<UIViewController> controller, bool animated,
                         std::function<void()> completion);
    void runDismissal(bool animated, std::function<void()> completion);

    std::shared_ptr<UIView> view_;
    UIViewController* parent_ = nullptr;
    std::vector<std::shared_ptr<UIViewController>> children_;
    std::shared_ptr<UIViewController> presented_;
    std::weak_ptr<UIViewController> presenting_;
    std::shared_ptr<UIPresentationController> presentation_;
    std::shared_ptr<UIView> presentationContainer_;
    // The transition of this controller's presentation or dismissal, and where its presenter's view
    // was when a full-screen presentation took it out.
    std::shared_ptr<TransitionContext> presentationTransition_;
    std::weak_ptr<UIView> presenterSuperview_;
    std::size_t presenterIndex_ = 0;
    gfx::EdgeInsets additionalSafeAreaInsets_;
    Size preferredContentSize_;
    std::shared_ptr<UINavigationItem> navigationItem_;
    UIViewControllerTransitionCoordinator* coordinator_ = nullptr;
    AppearanceState appearance_ = AppearanceState::disappeared;
    bool pendingAppearing_ = false;
    bool beingPresented_ = false, beingDismissed_ = false, movingToParent_ = false, movingFromParent_ = false;
    bool transitioning_ = false;
};

// The window's root view controller: its view fills the window, and it appears at once.
void setRootViewController(UIWindow& window, std::shared_ptr<UIViewController> controller);
std::shared_ptr<UIViewController> rootViewController(const UIWindow& window);
// The status bar as the window's frontmost controller (following children that take it over) wants it.
UIStatusBarStyle statusBarStyle(const UIWindow& window);
bool statusBarHidden(const UIWindow& window);

}  // namespace platform::ui

#pragma once

#include <UI/Kit/Controllers/UINavigationBar.h>
#include <UI/Kit/Controllers/UIViewController.h>
#include <UI/Kit/UIGestureRecognizer.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::ui {

class TransitionContext;

// A stack of controllers, the top one shown under a navigation bar; pushes slide in from the
// trailing edge and pops slide back, or as the delegate's animator says.
class UINavigationController : public UIViewController {
public:
    enum class Operation { none, push, pop };

    class Delegate {
    public:
        virtual ~Delegate() = default;
        virtual void willShow(UINavigationController& nav, UIViewController& vc, bool animated) {
            (void)nav, (void)vc, (void)animated;
        }
        virtual void didShow(UINavigationController& nav, UIViewController& vc, bool animated) {
            (void)nav, (void)vc, (void)animated;
        }
        virtual std::shared_ptr<UIViewControllerAnimatedTransitioning> animationController(
            UINavigationController& nav, Operation operation, UIViewController& from, UIViewController& to) {
            (void)nav, (void)operation, (void)from, (void)to;
            return nullptr;
        }
        virtual std::shared_ptr<UIViewControllerInteractiveTransitioning> interactionController(
            UINavigationController& nav,
            const std::shared_ptr<UIViewControllerAnimatedTransitioning>& animator) {
            (void)nav, (void)animator;
            return nullptr;
        }
    };

    UINavigationController() = default;
    explicit UINavigationController(std::shared_ptr<UIViewController> root);

    const std::vector<std::shared_ptr<UIViewController>>& viewControllers() const { return stack_; }
    void setViewControllers(std::vector<std::shared_ptr<UIViewController>> controllers, bool animated);
    UIViewController* topViewController() const { return stack_.empty() ? nullptr : stack_.back().get(); }
    // The top controller, or what it presents.
    UIViewController* visibleViewController() const;

    void pushViewController(std::shared_ptr<UIViewController> vc, bool animated);
    // The controller taken off, or null at the root.
    std::shared_ptr<UIViewController> popViewController(bool animated);
    std::vector<std::shared_ptr<UIViewController>> popToViewController(const UIViewController& vc,
                                                                       bool animated);
    std::vector<std::shared_ptr<UIViewController>> popToRootViewController(bool animated);

    std::weak_ptr<Delegate> delegate;
    UINavigationBar& navigationBar();
    bool isNavigationBarHidden() const { return barHidden_; }
    void setNavigationBarHidden(bool hidden, bool animated);

    // A drag from the leading edge that pops the top controller as the finger moves; lifted past half
    // the width (or flung) it pops, otherwise the top controller stays.
    UIGestureRecognizer& interactivePopGestureRecognizer();

    void loadView() override;
    void viewDidLayoutSubviews() override;
    // Children's content runs under the bar: their safe area ends below it.
    gfx::EdgeInsets safeAreaInsetsForChild(const UIViewController& child,
                                           gfx::EdgeInsets inherited) const override;
    UIViewController* childViewControllerForStatusBarStyle() const override { return topViewController(); }
    UIViewController* childViewControllerForStatusBarHidden() const override { return topViewController(); }

private:
    // Shows `to` in place of the shown controller; `removed` leave the stack when it completes.
    void transition(std::shared_ptr<UIViewController> to, Operation operation, bool animated,
                    std::vector<std::shared_ptr<UIViewController>> previous);
    Rect contentFrame() const;
    // The bar shows the stack's items, along the running transition when there is one.
    void updateBar(bool forward = true);
    void popGestureChanged(UIPanGestureRecognizer& pan);

    std::vector<std::shared_ptr<UIViewController>> stack_;
    std::shared_ptr<UIViewController> shown_;
    std::shared_ptr<UINavigationBar> bar_;
    std::shared_ptr<UIView> content_;
    std::shared_ptr<TransitionContext> running_;
    std::shared_ptr<UIPanGestureRecognizer> popGesture_;
    // The interaction of a pop the edge drag drives.
    std::shared_ptr<UIPercentDrivenInteractiveTransition> popInteraction_;
    bool barHidden_ = false;
};

}  // namespace platform::ui

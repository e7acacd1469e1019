#pragma once

#include <UI/Kit/AnimationTimeline.h>
#include <UI/Kit/UIView.h>
#include <UI/Layout.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform::ui {

class UIViewController;
class UIPresentationController;

enum class UIModalPresentationStyle {
    fullScreen,
    pageSheet,
    formSheet,
    custom,
    overFullScreen,
    overCurrentContext
};
enum class UITransitionContextKey { from, to };

// What a running transition tells its animator: where to animate, between which controllers, and
// how it ends. The animator must call completeTransition() once, after its animations.
class UIViewControllerContextTransitioning {
public:
    virtual ~UIViewControllerContextTransitioning() = default;
    virtual UIView& containerView() const = 0;
    virtual std::shared_ptr<UIViewController> viewController(UITransitionContextKey key) const = 0;
    virtual std::shared_ptr<UIView> view(UITransitionContextKey key) const = 0;
    virtual Rect initialFrame(const UIViewController& vc) const = 0;
    virtual Rect finalFrame(const UIViewController& vc) const = 0;
    virtual bool isAnimated() const = 0;
    virtual bool isInteractive() const = 0;
    virtual bool transitionWasCancelled() const = 0;
    virtual UIModalPresentationStyle presentationStyle() const = 0;
    virtual void updateInteractiveTransition(double percentComplete) = 0;
    virtual void finishInteractiveTransition() = 0;
    virtual void cancelInteractiveTransition() = 0;
    virtual void completeTransition(bool didComplete) = 0;
};

// Runs the animations of a transition.
class UIViewControllerAnimatedTransitioning {
public:
    virtual ~UIViewControllerAnimatedTransitioning() = default;
    virtual double transitionDuration(const UIViewControllerContextTransitioning* context) const = 0;
    virtual void animateTransition(UIViewControllerContextTransitioning& context) = 0;
    virtual void animationEnded(bool transitionCompleted) { (void)transitionCompleted; }
};

// Drives a transition from user input (a drag).
class UIViewControllerInteractiveTransitioning {
public:
    virtual ~UIViewControllerInteractiveTransitioning() = default;
    virtual void startInteractiveTransition(UIViewControllerContextTransitioning& context) = 0;
};

// An interaction whose owner reports progress: the animator's animations start held at their
// beginning; `update` moves them to that fraction, `finish` plays the rest from there and `cancel`
// plays them back to the start (at `completionSpeed`, paced by `completionCurve` when set). The
// animator's own completion then ends the transition.
class UIPercentDrivenInteractiveTransition : public UIViewControllerInteractiveTransitioning {
public:
    void startInteractiveTransition(UIViewControllerContextTransitioning& context) override;
    void update(double percentComplete);
    void finish();
    void cancel();
    double percentComplete() const { return percent_; }
    double duration() const;
    double completionSpeed = 1;
    std::optional<CAMediaTimingFunction> completionCurve;
    // The animator whose animations it drives; set by the transition when it starts.
    std::shared_ptr<UIViewControllerAnimatedTransitioning> animator;

private:
    void play(double direction);
    UIViewControllerContextTransitioning* context_ = nullptr;
    std::shared_ptr<AnimationTimeline> timeline_;
    double percent_ = 0;
};

// What a controller's code sees of a running transition: alongside animations and completions, and
// changes of the interaction.
class UIViewControllerTransitionCoordinator {
public:
    using Block = std::function<void(UIViewControllerTransitionCoordinator&)>;
    virtual ~UIViewControllerTransitionCoordinator() = default;
    // `animation` runs with the transition's animations, `completion` once it ended. False when the
    // coordinator can no longer take them.
    virtual bool animateAlongsideTransition(Block animation, Block completion) = 0;
    virtual void notifyWhenInteractionChanges(Block handler) = 0;
    virtual bool isAnimated() const = 0;
    virtual bool isInteractive() const = 0;
    virtual bool isCancelled() const = 0;
    virtual double transitionDuration() const = 0;
    virtual double percentComplete() const = 0;
    virtual std::shared_ptr<UIViewController> viewController(UITransitionContextKey key) const = 0;
    virtual UIView* container() const = 0;
};

// Chooses the animator, interaction and presentation controller of a custom presentation.
class UIViewControllerTransitioningDelegate {
public:
    virtual ~UIViewControllerTransitioningDelegate() = default;
    virtual std::shared_ptr<UIViewControllerAnimatedTransitioning> animationControllerForPresented(
        const std::shared_ptr<UIViewController>& presented,
        const std::shared_ptr<UIViewController>& presenting) {
        (void)presented, (void)presenting;
        return nullptr;
    }
    virtual std::shared_ptr<UIViewControllerAnimatedTransitioning> animationControllerForDismissed(
        const std::shared_ptr<UIViewController>& dismissed) {
        (void)dismissed;
        return nullptr;
    }
    virtual std::shared_ptr<UIViewControllerInteractiveTransitioning> interactionControllerForPresentation(
        const std::shared_ptr<UIViewControllerAnimatedTransitioning>& animator) {
        (void)animator;
        return nullptr;
    }
    virtual std::shared_ptr<UIViewControllerInteractiveTransitioning> interactionControllerForDismissal(
        const std::shared_ptr<UIViewControllerAnimatedTransitioning>& animator) {
        (void)animator;
        return nullptr;
    }
    virtual std::shared_ptr<UIPresentationController> presentationController(
        const std::shared_ptr<UIViewController>& presented,
        const std::shared_ptr<UIViewController>& presenting);
};

// Manages the views of a presentation: where the presented view goes in the container and
// whether the presenter's view leaves the screen meanwhile.
class UIPresentationController {
public:
    UIPresentationController(std::shared_ptr<UIViewController> presented,
                             std::shared_ptr<UIViewController> presenting);
    virtual ~UIPresentationController() = default;

    std::shared_ptr<UIViewController> presentedViewController() const { return presented_.lock(); }
    std::shared_ptr<UIViewController> presentingViewController() const { return presenting_.lock(); }
    UIView* containerView() const { return container_.lock().get(); }
    virtual std::shared_ptr<UIView> presentedView() const;
    virtual Rect frameOfPresentedViewInContainerView() const;
    virtual bool shouldRemovePresentersView() const { return false; }

    virtual void presentationTransitionWillBegin() {}
    virtual void presentationTransitionDidEnd(bool completed) { (void)completed; }
    virtual void dismissalTransitionWillBegin() {}
    virtual void dismissalTransitionDidEnd(bool completed) { (void)completed; }
    virtual void containerViewWillLayoutSubviews() {}
    virtual void containerViewDidLayoutSubviews() {}
    // The presented controller's preferred content size changed.
    virtual void preferredContentSizeDidChange(UIViewController& container) { (void)container; }

private:
    friend class UIViewController;
    std::weak_ptr<UIViewController> presented_, presenting_;
    std::weak_ptr<UIView> container_;
};

}  // namespace platform::ui

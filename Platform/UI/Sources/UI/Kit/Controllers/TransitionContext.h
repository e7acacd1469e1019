#pragma once

#include <UI/Kit/Controllers/UIViewControllerTransitioning.h>

namespace platform::ui {

// One running transition between two controllers (a presentation, a dismissal, a push or a pop):
// the context its animator gets and the coordinator the controllers' code sees.
class TransitionContext : public UIViewControllerContextTransitioning,
                          public UIViewControllerTransitionCoordinator,
                          public std::enable_shared_from_this<TransitionContext> {
public:
    struct Setup {
        std::shared_ptr<UIView> container;
        std::shared_ptr<UIViewController> from, to;
        // The views the animator moves (null where it should leave a view alone).
        std::shared_ptr<UIView> fromView, toView;
        Rect fromInitial, fromFinal, toInitial, toFinal;
        bool animated = false;
        UIModalPresentationStyle style = UIModalPresentationStyle::fullScreen;
        // Runs once, with whether the transition completed (false when it was cancelled).
        std::function<void(bool completed)> finish;
    };

    explicit TransitionContext(Setup setup);

    // Starts it: with an interaction, the interaction drives; with an animator, it animates; with
    // neither, the views move at once.
    void run(std::shared_ptr<UIViewControllerAnimatedTransitioning> animator,
             std::shared_ptr<UIViewControllerInteractiveTransitioning> interaction);
    bool hasEnded() const { return ended_; }

    // UIViewControllerContextTransitioning
    UIView& containerView() const override { return *setup_.container; }
    std::shared_ptr<UIViewController> viewController(UITransitionContextKey key) const override;
    std::shared_ptr<UIView> view(UITransitionContextKey key) const override;
    Rect initialFrame(const UIViewController& vc) const override;
    Rect finalFrame(const UIViewController& vc) const override;
    bool isAnimated() const override { return setup_.animated; }
    bool isInteractive() const override { return interactive_; }
    bool transitionWasCancelled() const override { return cancelled_; }
    UIModalPresentationStyle presentationStyle() const override { return setup_.style; }
    void updateInteractiveTransition(double percentComplete) override;
    void finishInteractiveTransition() override;
    void cancelInteractiveTransition() override;
    void completeTransition(bool didComplete) override;

    // UIViewControllerTransitionCoordinator
    bool animateAlongsideTransition(Block animation, Block completion) override;
    void notifyWhenInteractionChanges(Block handler) override;
    bool isCancelled() const override { return cancelled_; }
    double transitionDuration() const override;
    double percentComplete() const override { return percent_; }
    UIView* container() const override { return setup_.container.get(); }

private:
    void runAlongside(Block& animation);

    Setup setup_;
    std::shared_ptr<UIViewControllerAnimatedTransitioning> animator_;
    // Where the animations of an interactive transition run, held until the interaction lets go.
    std::shared_ptr<AnimationTimeline> timeline_;
    bool started_ = false, interactive_ = false, cancelled_ = false, ended_ = false;
    double percent_ = 0;
    std::vector<Block> alongside_, completions_, interactionHandlers_;
};

// The platform's own look: a push slides in from the trailing edge, a pop back out; a presentation
// rises from the bottom edge and a dismissal falls back.
class DefaultTransitionAnimator : public UIViewControllerAnimatedTransitioning {
public:
    enum class Kind { push, pop, present, dismiss };
    explicit DefaultTransitionAnimator(Kind kind) : kind_(kind) {}
    double transitionDuration(const UIViewControllerContextTransitioning* context) const override;
    void animateTransition(UIViewControllerContextTransitioning& context) override;

private:
    Kind kind_;
};

}  // namespace platform::ui

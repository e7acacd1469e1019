#include <UI/Kit/Controllers/TransitionContext.h>

#include <UI/Kit/Controllers/UIViewController.h>

#include <Runtime/Diagnostics.h>

#include <algorithm>
#include <optional>
#include <utility>

namespace platform::ui {

TransitionContext::TransitionContext(Setup setup) : setup_(std::move(setup)) {}

void TransitionContext::run(std::shared_ptr<UIViewControllerAnimatedTransitioning> animator,
                            std::shared_ptr<UIViewControllerInteractiveTransitioning> interaction) {
    auto keep = shared_from_this();
    animator_ = std::move(animator);
    started_ = true;
    if (interaction) {
        interactive_ = true;
        if (auto* percent = dynamic_cast<UIPercentDrivenInteractiveTransition*>(interaction.get())) {
            percent->animator = animator_;
            timeline_ = std::make_shared<AnimationTimeline>();
            timeline_->setMinimumDuration(transitionDuration());
        }
        AnimationTimeline::Scope scope(timeline_);
        for (auto& a : alongside_) runAlongside(a);
        interaction->startInteractiveTransition(*this);
        return;
    }
    if (animator_ && setup_.animated) {
        UIView::animate(transitionDuration(), [this] {
            for (auto& a : alongside_) a(*this);
        });
        animator_->animateTransition(*this);
        return;
    }
    // No animation: everything lands at once.
    UIView::performWithoutAnimation([&] {
        if (setup_.toView) {
            if (!setup_.toView->superview()) setup_.container->addSubview(setup_.toView);
            setup_.toView->setFrame(setup_.toFinal);
        }
        for (auto& a : alongside_) a(*this);
    });
    completeTransition(true);
}

void TransitionContext::runAlongside(Block& animation) {
    // Alongside animations join an interaction's held animations.
    std::optional<AnimationTimeline::Scope> scope;
    if (timeline_ && !timeline_->hasEnded()) scope.emplace(timeline_);
    // They move as the transition's own animations do: evenly when a finger drives them.
    auto curve = interactive_ ? UIViewAnimationOptions::curveLinear : UIViewAnimationOptions::curveEaseInOut;
    if (setup_.animated)
        UIView::animate(transitionDuration(), 0, curve, [&] { animation(*this); });
    else
        animation(*this);
}

std::shared_ptr<UIViewController> TransitionContext::viewController(UITransitionContextKey key) const {
    return key == UITransitionContextKey::from ? setup_.from : setup_.to;
}

std::shared_ptr<UIView> TransitionContext::view(UITransitionContextKey key) const {
    return key == UITransitionContextKey::from ? setup_.fromView : setup_.toView;
}

Rect TransitionContext::initialFrame(const UIViewController& vc) const {
    if (&vc == setup_.from.get()) return setup_.fromInitial;
    if (&vc == setup_.to.get()) return setup_.toInitial;
    return {};
}

Rect TransitionContext::finalFrame(const UIViewController& vc) const {
    if (&vc == setup_.from.get()) return setup_.fromFinal;
    if (&vc == setup_.to.get()) return setup_.toFinal;
    return {};
}

double TransitionContext::transitionDuration() const {
    return animator_ ? animator_->transitionDuration(this) : 0;
}

void TransitionContext::updateInteractiveTransition(double percentComplete) {
    percent_ = std::clamp(percentComplete, 0.0, 1.0);
}

void TransitionContext::finishInteractiveTransition() {
    if (!interactive_) return;
    interactive_ = false;
    for (auto& h : interactionHandlers_) h(*this);
}

void TransitionContext::cancelInteractiveTransition() {
    if (!interactive_) return;
    interactive_ = false;
    cancelled_ = true;
    for (auto& h : interactionHandlers_) h(*this);
}

void TransitionContext::completeTransition(bool didComplete) {
    if (ended_) {
        reportDiagnostic(DiagnosticLevel::warning,
                         "A transition was completed twice; the second call is ignored");
        return;
    }
    ended_ = true;
    auto keep = shared_from_this();
    bool completed = didComplete && !cancelled_;
    if (!didComplete) cancelled_ = true;
    setup_.finish(completed);
    if (animator_) animator_->animationEnded(completed);
    auto completions = std::move(completions_);
    for (auto& c : completions) c(*this);
}

bool TransitionContext::animateAlongsideTransition(Block animation, Block completion) {
    if (ended_) return false;
    if (completion) completions_.push_back(std::move(completion));
    if (!animation) return true;
    if (started_)
        runAlongside(animation);
    else
        alongside_.push_back(std::move(animation));
    return true;
}

void TransitionContext::notifyWhenInteractionChanges(Block handler) {
    interactionHandlers_.push_back(std::move(handler));
}

// --- the default look

double DefaultTransitionAnimator::transitionDuration(const UIViewControllerContextTransitioning*) const {
    return kind_ == Kind::push || kind_ == Kind::pop ? 0.35 : 0.5;
}

void DefaultTransitionAnimator::animateTransition(UIViewControllerContextTransitioning& context) {
    auto& container = context.containerView();
    auto from = context.viewController(UITransitionContextKey::from);
    auto to = context.viewController(UITransitionContextKey::to);
    auto fromView = context.view(UITransitionContextKey::from);
    auto toView = context.view(UITransitionContextKey::to);
    Rect bounds = container.bounds();
    Rect fromEnd = fromView ? context.finalFrame(*from) : Rect{};
    Rect toEnd = toView ? context.finalFrame(*to) : Rect{};
    UIView::performWithoutAnimation([&] {
        // A view already in place goes on from where it is.
        if (!toView || toView->superview()) return;
        if (kind_ == Kind::pop && fromView && fromView->superview() == &container)
            container.insertSubview(toView, *fromView, false);
        else
            container.addSubview(toView);
        Rect start = toEnd;
        if (kind_ == Kind::push) start = toEnd.offsetBy(bounds.width(), 0);
        if (kind_ == Kind::pop) start = toEnd.offsetBy(-bounds.width() / 3, 0);
        if (kind_ == Kind::present) start = toEnd.offsetBy(0, bounds.height());
        toView->setFrame(start);
    });
    Rect fromStart = fromView ? context.initialFrame(*from) : Rect{};
    if (kind_ == Kind::pop) fromEnd = fromStart.offsetBy(bounds.width(), 0);
    if (kind_ == Kind::push) fromEnd = fromStart.offsetBy(-bounds.width() / 3, 0);
    if (kind_ == Kind::dismiss) fromEnd = fromStart.offsetBy(0, bounds.height());
    std::weak_ptr<UIView> weakFrom = fromView, weakTo = toView;
    // Kept until the animation ends, even if its controllers go first.
    std::shared_ptr<UIViewControllerContextTransitioning> ctx;
    if (auto* own = dynamic_cast<TransitionContext*>(&context))
        ctx = own->shared_from_this();
    else
        ctx = std::shared_ptr<UIViewControllerContextTransitioning>(&context, [](auto*) {});
    // A finger drives an interactive one: the views move with it, evenly.
    auto curve = context.isInteractive() ? UIViewAnimationOptions::curveLinear
                                         : UIViewAnimationOptions::curveEaseInOut;
    UIView::animate(
        transitionDuration(&context), 0, curve,
        [weakFrom, weakTo, toEnd, fromEnd, kind = kind_] {
            if (auto v = weakTo.lock()) v->setFrame(toEnd);
            if (auto v = weakFrom.lock(); v && kind != Kind::present) v->setFrame(fromEnd);
        },
        [ctx](bool) { ctx->completeTransition(!ctx->transitionWasCancelled()); });
}

// --- percent-driven interaction

void UIPercentDrivenInteractiveTransition::startInteractiveTransition(
    UIViewControllerContextTransitioning& context) {
    context_ = &context;
    percent_ = 0;
    // The animations start held at 0 on the transition's timeline (or one of this interaction's own).
    timeline_ = AnimationTimeline::current();
    if (!timeline_) {
        timeline_ = std::make_shared<AnimationTimeline>();
        if (animator) timeline_->setMinimumDuration(animator->transitionDuration(&context));
    }
    AnimationTimeline::Scope scope(timeline_);
    if (animator) animator->animateTransition(context);
}

double UIPercentDrivenInteractiveTransition::duration() const {
    return timeline_ ? timeline_->duration() : 0;
}

void UIPercentDrivenInteractiveTransition::update(double percentComplete) {
    if (!context_) return;
    percent_ = std::clamp(percentComplete, 0.0, 1.0);
    if (timeline_) timeline_->setTime(percent_ * timeline_->duration());
    context_->updateInteractiveTransition(percent_);
}

void UIPercentDrivenInteractiveTransition::finish() {
    auto* context = std::exchange(context_, nullptr);
    if (!context) return;
    context->finishInteractiveTransition();
    if (!animator) return context->completeTransition(true);
    play(1);
}

void UIPercentDrivenInteractiveTransition::cancel() {
    auto* context = std::exchange(context_, nullptr);
    if (!context) return;
    context->cancelInteractiveTransition();
    if (!animator) return context->completeTransition(false);
    play(-1);
}

void UIPercentDrivenInteractiveTransition::play(double direction) {
    // The animator's completion (on the animations' end) completes the transition.
    auto timeline = std::exchange(timeline_, nullptr);
    if (timeline) timeline->play(direction * (completionSpeed > 0 ? completionSpeed : 1), completionCurve);
}

// --- presentation controllers

std::shared_ptr<UIPresentationController> UIViewControllerTransitioningDelegate::presentationController(
    const std::shared_ptr<UIViewController>& presented, const std::shared_ptr<UIViewController>& presenting) {
    return std::make_shared<UIPresentationController>(presented, presenting);
}

UIPresentationController::UIPresentationController(std::shared_ptr<UIViewController> presented,
                                                   std::shared_ptr<UIViewController> presenting)
    : presented_(presented), presenting_(presenting) {}

std::shared_ptr<UIView> UIPresentationController::presentedView() const {
    auto vc = presented_.lock();
    return vc ? vc->view() : nullptr;
}

Rect UIPresentationController::frameOfPresentedViewInContainerView() const {
    auto c = container_.lock();
    return c ? c->bounds() : Rect{};
}

}  // namespace platform::ui

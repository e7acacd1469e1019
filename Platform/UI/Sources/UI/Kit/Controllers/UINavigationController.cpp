#include <UI/Kit/Controllers/UINavigationController.h>

#include <UI/Kit/Controllers/TransitionContext.h>

#include <Runtime/Diagnostics.h>
#include <Runtime/Guard.h>

#include <algorithm>
#include <utility>

namespace platform::ui {

namespace {

// A pan that only starts near the leading edge of its view.
class EdgePanGestureRecognizer : public UIPanGestureRecognizer {
public:
    static constexpr double kEdgeWidth = 20;
    using UIPanGestureRecognizer::UIPanGestureRecognizer;

protected:
    void touchesBegan(const TouchSet& touches, const UIEvent& event) override {
        if (state() == State::possible && view() && location(view()).x > kEdgeWidth)
            return setState(State::failed);
        UIPanGestureRecognizer::touchesBegan(touches, event);
    }
};

constexpr double kFlingVelocity = 500;

}  // namespace

UINavigationController::UINavigationController(std::shared_ptr<UIViewController> root) {
    if (root) setViewControllers({std::move(root)}, false);
}

UIViewController* UINavigationController::visibleViewController() const {
    UIViewController* c = topViewController();
    while (c && c->presentedViewController()) c = c->presentedViewController().get();
    return c;
}

UINavigationBar& UINavigationController::navigationBar() {
    loadViewIfNeeded();
    return *bar_;
}

void UINavigationController::setNavigationBarHidden(bool hidden, bool animated) {
    barHidden_ = hidden;
    if (!bar_) return;
    viewIfLoaded()->setNeedsLayout();  // the children's safe area follows the bar
    if (animated)
        UIView::animate(
            0.35, [bar = bar_, hidden] { bar->setAlpha(hidden ? 0 : 1); },
            [bar = bar_, hidden](bool) {
                bar->setHidden(hidden);
                bar->setAlpha(1);
            });
    else
        bar_->setHidden(hidden);
}

UIGestureRecognizer& UINavigationController::interactivePopGestureRecognizer() {
    loadViewIfNeeded();
    return *popGesture_;
}

void UINavigationController::popGestureChanged(UIPanGestureRecognizer& pan) {
    using State = UIGestureRecognizer::State;
    double width = std::max(1.0, content_->bounds().width());
    double progress = std::clamp(pan.translation(content_.get()).x / width, 0.0, 1.0);
    switch (pan.state()) {
        case State::began: {
            if (stack_.size() < 2 || (running_ && !running_->hasEnded())) return;
            popInteraction_ = std::make_shared<UIPercentDrivenInteractiveTransition>();
            popInteraction_->completionCurve = CAMediaTimingFunction::easeOut();
            popViewController(true);
            break;
        }
        case State::changed: {
            // The pop's animations follow the finger.
            if (popInteraction_ && running_ && running_->isInteractive()) popInteraction_->update(progress);
            break;
        }
        case State::ended:
        case State::cancelled:
        case State::failed: {
            auto interaction = std::exchange(popInteraction_, nullptr);
            if (!interaction || !running_ || !running_->isInteractive()) return;
            double velocity = pan.velocity(content_.get()).x;
            bool pops = pan.state() == State::ended && (progress > 0.5 || velocity > kFlingVelocity);
            if (pops)
                interaction->finish();
            else
                interaction->cancel();
            break;
        }
        case State::possible:
            break;
    }
}

void UINavigationController::loadView() {
    UIViewController::loadView();
    auto& root = *viewIfLoaded();
    std::weak_ptr<UINavigationController> weak =
        std::static_pointer_cast<UINavigationController>(shared_from_this());
    popGesture_ = std::make_shared<EdgePanGestureRecognizer>(
        platform::guard(weak, [](UINavigationController& self, UIGestureRecognizer& g) {
            self.popGestureChanged(static_cast<UIPanGestureRecognizer&>(g));
        }));
    popGesture_->maximumNumberOfTouches = 1;
    root.addGestureRecognizer(popGesture_);
    content_ = std::make_shared<UIView>(root.bounds());
    content_->autoresizingMask = UIViewAutoresizing::flexibleWidth | UIViewAutoresizing::flexibleHeight;
    root.addSubview(content_);
    bar_ = std::make_shared<UINavigationBar>(Rect{0, 0, root.bounds().width(), UINavigationBar::kHeight});
    bar_->setHidden(barHidden_);
    bar_->onBack = platform::guard(weak, [](UINavigationController& self) { self.popViewController(true); });
    root.addSubview(bar_);
    if (!stack_.empty()) {
        shown_ = stack_.back();
        auto& v = shown_->view();
        v->setFrame(content_->bounds());
        content_->addSubview(v);
    }
    updateBar();
}

Rect UINavigationController::contentFrame() const {
    return content_ ? content_->bounds() : Rect{};
}

void UINavigationController::viewDidLayoutSubviews() {
    // Below the status bar; the content runs under the bar.
    if (bar_) {
        bar_->setFrame({0, viewIfLoaded()->safeAreaInsets().top, viewIfLoaded()->bounds().width(),
                        UINavigationBar::kHeight});
        bar_->setNeedsLayout();  // its background follows its place under the status bar
    }
    if (shown_ && shown_->isViewLoaded() && !running_) shown_->viewIfLoaded()->setFrame(contentFrame());
    for (auto& child : children())
        if (auto& v = child->viewIfLoaded(); v && v->window()) v->updateSafeAreaInsets();
}

gfx::EdgeInsets UINavigationController::safeAreaInsetsForChild(const UIViewController& child,
                                                               gfx::EdgeInsets inherited) const {
    auto& v = child.viewIfLoaded();
    if (!bar_ || barHidden_ || !v || !v->window()) return inherited;
    Rect bar = bar_->convert(bar_->bounds(), v.get());
    Rect b = v->bounds();
    if (bar.maxY() <= b.minY() || bar.minY() >= b.maxY()) return inherited;
    inherited.top = std::max(inherited.top, std::min(bar.maxY(), b.maxY()) - b.minY());
    return inherited;
}

void UINavigationController::updateBar(bool forward) {
    if (!bar_) return;
    std::vector<std::shared_ptr<UINavigationItem>> items;
    for (auto& vc : stack_) {
        vc->navigationItem();
        items.push_back(vc->navigationItem_);
    }
    if (running_ && !running_->hasEnded())
        bar_->setItems(std::move(items), running_.get(), forward);
    else
        bar_->setItems(std::move(items));
}

void UINavigationController::pushViewController(std::shared_ptr<UIViewController> vc, bool animated) {
    if (!vc || std::find(stack_.begin(), stack_.end(), vc) != stack_.end()) {
        reportDiagnostic(DiagnosticLevel::warning,
                         "A controller cannot be pushed twice onto a navigation stack");
        return;
    }
    auto previous = stack_;
    addChild(vc);
    stack_.push_back(vc);
    transition(vc, Operation::push, animated, std::move(previous));
}

std::shared_ptr<UIViewController> UINavigationController::popViewController(bool animated) {
    if (stack_.size() < 2) return nullptr;
    auto popped = stack_.back();
    popToViewController(*stack_[stack_.size() - 2], animated);
    return popped;
}

std::vector<std::shared_ptr<UIViewController>> UINavigationController::popToViewController(
    const UIViewController& vc, bool animated) {
    auto it = std::find_if(stack_.begin(), stack_.end(), [&](auto& c) { return c.get() == &vc; });
    if (it == stack_.end() || it + 1 == stack_.end()) return {};
    auto previous = stack_;
    std::vector<std::shared_ptr<UIViewController>> popped(it + 1, stack_.end());
    stack_.erase(it + 1, stack_.end());
    for (auto& p : popped) p->willMove(nullptr);
    transition(stack_.back(), Operation::pop, animated, std::move(previous));
    return popped;
}

std::vector<std::shared_ptr<UIViewController>> UINavigationController::popToRootViewController(
    bool animated) {
    if (stack_.empty()) return {};
    return popToViewController(*stack_.front(), animated);
}

void UINavigationController::setViewControllers(std::vector<std::shared_ptr<UIViewController>> controllers,
                                                bool animated) {
    auto previous = stack_;
    for (auto& old : previous)
        if (std::find(controllers.begin(), controllers.end(), old) == controllers.end())
            old->willMove(nullptr);
    for (auto& vc : controllers)
        if (vc->parent() != this) addChild(vc);
    stack_ = std::move(controllers);
    if (stack_.empty()) {
        transition(nullptr, Operation::none, false, std::move(previous));
        return;
    }
    bool wasThere = std::find(previous.begin(), previous.end(), stack_.back()) != previous.end();
    transition(stack_.back(), wasThere ? Operation::pop : Operation::push, animated, std::move(previous));
}

void UINavigationController::transition(std::shared_ptr<UIViewController> to, Operation operation,
                                        bool animated,
                                        std::vector<std::shared_ptr<UIViewController>> previous) {
    auto from = shown_;
    auto leaving = [this, previous] {
        std::vector<std::shared_ptr<UIViewController>> out;
        for (auto& p : previous)
            if (std::find(stack_.begin(), stack_.end(), p) == stack_.end()) out.push_back(p);
        return out;
    }();
    auto entering = [this, previous] {
        std::vector<std::shared_ptr<UIViewController>> out;
        for (auto& c : stack_)
            if (std::find(previous.begin(), previous.end(), c) == previous.end()) out.push_back(c);
        return out;
    }();

    // Not loaded or nothing changes on screen: only the containment changes.
    if (!isViewLoaded() || from == to) {
        updateBar();
        for (auto& c : leaving) c->removeFromParent();
        for (auto& c : entering) c->didMove(this);
        return;
    }
    auto self = std::static_pointer_cast<UINavigationController>(shared_from_this());
    if (running_ && !running_->hasEnded()) {
        reportDiagnostic(DiagnosticLevel::warning,
                         "A navigation transition started while another was running");
    }
    bool visible =
        appearanceState() == AppearanceState::appeared || appearanceState() == AppearanceState::appearing;
    if (to) to->loadViewIfNeeded();
    TransitionContext::Setup setup;
    setup.container = content_;
    setup.from = from;
    setup.to = to;
    setup.fromView = from ? from->viewIfLoaded() : nullptr;
    setup.toView = to ? to->view() : nullptr;
    setup.fromInitial = setup.fromFinal = setup.fromView ? setup.fromView->frame() : Rect{};
    setup.toInitial = setup.toFinal = contentFrame();
    setup.animated = animated;
    std::weak_ptr<UINavigationController> weakSelf = self;
    setup.finish = guard(weakSelf, [from, to, leaving, entering, previous, visible, animated](
                                       UINavigationController& nav, bool completed) {
        nav.setTransitionCoordinator(nullptr);
        nav.running_.reset();  // the context holds both controllers; a popped one must be free to go
        if (from) from->setTransitionCoordinator(nullptr);
        if (to) to->setTransitionCoordinator(nullptr);
        if (completed) {
            if (from && from->isViewLoaded()) from->viewIfLoaded()->removeFromSuperview();
            nav.shown_ = to;
            if (visible && from) from->endAppearanceTransition();
            for (auto& c : leaving) c->removeFromParent();
            if (visible && to) to->endAppearanceTransition();
            for (auto& c : entering) c->didMove(&nav);
            if (auto d = nav.delegate.lock(); d && to) d->didShow(nav, *to, animated);
            return;
        }
        // Cancelled (an interactive pop let go): the stack and the screen stay as they were.
        if (to && to->isViewLoaded()) to->viewIfLoaded()->removeFromSuperview();
        if (from && from->isViewLoaded()) from->viewIfLoaded()->setFrame(nav.contentFrame());
        nav.stack_ = previous;
        for (auto& c : entering) {
            c->willMove(nullptr);
            c->removeFromParent();
        }
        for (auto& c : leaving) c->didMove(&nav);
        // The bar puts its previous items back itself, along the transition.
        if (visible) {
            if (to) {
                to->beginAppearanceTransition(false, false);
                to->endAppearanceTransition();
            }
            if (from) {
                from->beginAppearanceTransition(true, false);
                from->endAppearanceTransition();
            }
        }
    });
    running_ = std::make_shared<TransitionContext>(std::move(setup));
    setTransitionCoordinator(running_.get());
    if (from) from->setTransitionCoordinator(running_.get());
    if (to) to->setTransitionCoordinator(running_.get());
    // The coordinator exists by now, so the delegate can animate along with the transition.
    auto d = delegate.lock();
    if (d && to) d->willShow(*this, *to, animated);
    std::shared_ptr<UIViewControllerAnimatedTransitioning> animator;
    if (d && from && to) animator = d->animationController(*this, operation, *from, *to);
    if (!animator && animated && from && to)
        animator = std::make_shared<DefaultTransitionAnimator>(operation == Operation::pop
                                                                   ? DefaultTransitionAnimator::Kind::pop
                                                                   : DefaultTransitionAnimator::Kind::push);
    auto interaction = d && animator ? d->interactionController(*this, animator) : nullptr;
    if (!interaction && animator && operation == Operation::pop) interaction = popInteraction_;
    // The leaving controller hears of each phase first.
    if (visible) {
        if (from) from->beginAppearanceTransition(false, animated);
        if (to) to->beginAppearanceTransition(true, animated);
    }

    if (!animator && from && from->isViewLoaded()) {
        // Without animation the old view leaves before the new one lands.
        from->viewIfLoaded()->removeFromSuperview();
    }
    updateBar(operation != Operation::pop);
    auto context = running_;
    context->run(animator, interaction);
}

}  // namespace platform::ui

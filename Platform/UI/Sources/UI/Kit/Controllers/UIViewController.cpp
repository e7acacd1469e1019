#include <UI/Kit/Controllers/UIViewController.h>

#include <UI/Kit/Controllers/TransitionContext.h>
#include <UI/Kit/Controllers/UINavigationController.h>
#include <UI/Kit/Layout/ViewLayout.h>

#include <Runtime/Diagnostics.h>
#include <Runtime/Guard.h>

#include <algorithm>

namespace platform::ui {

namespace {

// A controller's view: layout passes are bracketed by the controller's callbacks, and a child
// whose view enters or leaves the window of an appeared parent appears or disappears with it.
class ControllerViewHooks : public ConstraintViewHooks {
public:
    explicit ControllerViewHooks(UIViewController& controller) : controller_(controller.weak_from_this()) {}
    void layoutSubviews(UIView& view) override {
        auto c = controller_.lock();
        if (c) c->viewWillLayoutSubviews();
        ConstraintViewHooks::layoutSubviews(view);
        if (c) c->viewDidLayoutSubviews();
    }
    void viewDidMoveToWindow(UIView& view) override {
        auto c = controller_.lock();
        if (!c || !c->parent()) return;
        auto parentState = c->parent()->appearanceState();
        auto state = c->appearanceState();
        if (view.window() && state == UIViewController::AppearanceState::disappeared &&
            (parentState == UIViewController::AppearanceState::appeared ||
             parentState == UIViewController::AppearanceState::appearing)) {
            // A parent still appearing ends the child's appearance with its own.
            c->beginAppearanceTransition(true, false);
            if (parentState == UIViewController::AppearanceState::appeared) c->endAppearanceTransition();
        } else if (!view.window() && state == UIViewController::AppearanceState::appeared) {
            c->beginAppearanceTransition(false, false);
            c->endAppearanceTransition();
        }
    }
    gfx::EdgeInsets safeAreaInsets(const UIView& view, gfx::EdgeInsets inherited) override {
        (void)view;
        auto c = controller_.lock();
        if (!c) return inherited;
        if (auto* parent = c->parent()) inherited = parent->safeAreaInsetsForChild(*c, inherited);
        return inherited + c->additionalSafeAreaInsets();
    }
    void safeAreaInsetsDidChange(UIView& view) override {
        (void)view;
        if (auto c = controller_.lock()) c->viewSafeAreaInsetsDidChange();
    }

private:
    std::weak_ptr<UIViewController> controller_;
};

// A presentation's container view: its layout passes are bracketed by the presentation controller's.
class PresentationContainerHooks : public ConstraintViewHooks {
public:
    explicit PresentationContainerHooks(std::weak_ptr<UIPresentationController> presentation)
        : presentation_(std::move(presentation)) {}
    void layoutSubviews(UIView& view) override {
        auto p = presentation_.lock();
        if (p) p->containerViewWillLayoutSubviews();
        ConstraintViewHooks::layoutSubviews(view);
        if (p) p->containerViewDidLayoutSubviews();
    }

private:
    std::weak_ptr<UIPresentationController> presentation_;
};

// The built-in presentation styles. A sheet has rounded top corners over a dimmed presenter, whose
// view is pushed back (smaller, rounded) while the sheet is up.
class StylePresentationController : public UIPresentationController {
public:
    static constexpr double kSheetCornerRadius = 10;
    static constexpr double kDimmingAlpha = 0.4;

    StylePresentationController(std::shared_ptr<UIViewController> presented,
                                std::shared_ptr<UIViewController> presenting, UIModalPresentationStyle style)
        : UIPresentationController(std::move(presented), std::move(presenting)), style_(style) {}
    bool shouldRemovePresentersView() const override {
        return style_ == UIModalPresentationStyle::fullScreen;
    }
    Rect frameOfPresentedViewInContainerView() const override {
        Rect bounds = UIPresentationController::frameOfPresentedViewInContainerView();
        if (!isSheet()) return bounds;
        // A sheet leaves the status bar area and a strip of the screen below it uncovered.
        double top = safeTop() + kSheetCornerRadius;
        return {bounds.minX(), bounds.minY() + top, bounds.width(), bounds.height() - top};
    }

    void presentationTransitionWillBegin() override {
        auto* container = containerView();
        if (!isSheet() || !container) return;
        dimming_ = std::make_shared<UIView>(container->bounds());
        dimming_->autoresizingMask = UIViewAutoresizing::flexibleWidth | UIViewAutoresizing::flexibleHeight;
        dimming_->setBackgroundColor(gfx::Color::black());
        dimming_->setAlpha(0);
        dimming_->setAccessibilityIdentifier("sheet.dimming");
        container->insertSubview(dimming_, 0);
        if (auto sheet = presentedView()) {
            sheet->layer().setCornerRadius(kSheetCornerRadius);
            sheet->layer().setMaskedCorners(CACornerMask::minXMinY | CACornerMask::maxXMinY);
            sheet->setClipsToBounds(true);
        }
        alongTransition([this] { pushBack(true); });
    }
    void presentationTransitionDidEnd(bool completed) override {
        if (!completed) restore();
    }
    void dismissalTransitionWillBegin() override {
        if (isSheet()) alongTransition([this] { pushBack(false); });
    }
    void dismissalTransitionDidEnd(bool completed) override {
        if (completed) restore();
    }

private:
    bool isSheet() const {
        return style_ == UIModalPresentationStyle::pageSheet || style_ == UIModalPresentationStyle::formSheet;
    }
    double safeTop() const {
        auto* window = containerView() ? containerView()->window() : nullptr;
        return window ? window->windowSafeAreaInsets().top : 0;
    }
    std::shared_ptr<UIView> presenterView() const {
        auto presenting = presentingViewController();
        return presenting ? presenting->viewIfLoaded() : nullptr;
    }
    // Runs `change` with the transition's animations (at once when it is not animated).
    void alongTransition(std::function<void()> change) {
        auto presented = presentedViewController();
        auto* coordinator = presented ? presented->transitionCoordinator() : nullptr;
        if (coordinator && coordinator->isAnimated() &&
            coordinator->animateAlongsideTransition([change](auto&) { change(); }, {}))
            return;
        change();
    }
    // The presenter shrinks so that its top sits at the safe area's top, rounded like a card.
    void pushBack(bool back) {
        if (dimming_) dimming_->setAlpha(back ? kDimmingAlpha : 0);
        auto view = presenterView();
        if (!view) return;
        Rect b = view->bounds();
        if (back && b.width() > 0) {
            double scale = (b.width() - 2 * kPushedBackInset) / b.width();
            double top = b.height() * (1 - scale) / 2;
            view->setTransform(gfx::AffineTransform::scale(scale, scale)
                                   .concatenating(gfx::AffineTransform::translation(0, safeTop() - top)));
        } else {
            view->setTransform(gfx::AffineTransform::identity());
        }
        view->layer().setCornerRadius(back ? kSheetCornerRadius : 0);
        view->setClipsToBounds(back);
    }
    void restore() {
        if (dimming_) dimming_->removeFromSuperview();
        dimming_.reset();
        if (auto view = presenterView()) {
            view->setTransform(gfx::AffineTransform::identity());
            view->layer().setCornerRadius(0);
            view->setClipsToBounds(false);
        }
    }

    static constexpr double kPushedBackInset = 16;
    UIModalPresentationStyle style_;
    std::shared_ptr<UIView> dimming_;
};

}  // namespace

UIViewController::UIViewController() = default;

UIViewController::~UIViewController() {
    if (view_ && view_->viewController() == this) view_->setViewController(nullptr);
}

// --- the view

const std::shared_ptr<UIView>& UIViewController::view() {
    if (!view_) {
        loadView();
        if (!view_) setView(std::make_shared<UIView>());
        viewDidLoad();
    }
    return view_;
}

void UIViewController::setView(std::shared_ptr<UIView> view) {
    if (view_ && view_->viewController() == this) view_->setViewController(nullptr);
    view_ = std::move(view);
    if (!view_) return;
    view_->setViewController(this);
    view_->setLayoutEngine(std::make_shared<ControllerViewHooks>(*this));
}

void UIViewController::loadView() {
    Rect frame{{0, 0}, {390, 844}};
    if (auto* window = UIWindow::keyWindow()) frame = window->bounds();
    setView(std::make_shared<UIView>(frame));
}

// --- safe area and preferred size

void UIViewController::setAdditionalSafeAreaInsets(gfx::EdgeInsets insets) {
    if (insets == additionalSafeAreaInsets_) return;
    additionalSafeAreaInsets_ = insets;
    if (view_) view_->updateSafeAreaInsets();
}

void UIViewController::setPreferredContentSize(Size size) {
    if (size == preferredContentSize_) return;
    preferredContentSize_ = size;
    if (parent_)
        parent_->preferredContentSizeDidChange(*this);
    else if (presentation_)
        presentation_->preferredContentSizeDidChange(*this);
}

// --- appearance

void UIViewController::beginAppearanceTransition(bool isAppearing, bool animated) {
    if (isAppearing) {
        if (appearance_ == AppearanceState::appearing || appearance_ == AppearanceState::appeared) return;
        appearance_ = AppearanceState::appearing;
        loadViewIfNeeded();
        viewWillAppear(animated);
    } else {
        if (appearance_ == AppearanceState::disappearing || appearance_ == AppearanceState::disappeared)
            return;
        appearance_ = AppearanceState::disappearing;
        viewWillDisappear(animated);
    }
    pendingAppearing_ = animated;
    forwardAppearance(true, isAppearing, animated);
}

void UIViewController::endAppearanceTransition() {
    bool animated = pendingAppearing_;
    if (appearance_ == AppearanceState::appearing) {
        appearance_ = AppearanceState::appeared;
        viewDidAppear(animated);
        forwardAppearance(false, true, animated);
    } else if (appearance_ == AppearanceState::disappearing) {
        appearance_ = AppearanceState::disappeared;
        viewDidDisappear(animated);
        forwardAppearance(false, false, animated);
    }
}

void UIViewController::forwardAppearance(bool begin, bool isAppearing, bool animated) {
    if (!shouldAutomaticallyForwardAppearanceMethods() || !view_) return;
    auto children = children_;
    for (auto& child : children) {
        auto& v = child->viewIfLoaded();
        if (!v || !v->isDescendant(*view_)) continue;
        if (begin)
            child->beginAppearanceTransition(isAppearing, animated);
        else
            child->endAppearanceTransition();
    }
}

// --- children

void UIViewController::addChild(std::shared_ptr<UIViewController> child) {
    if (!child || child.get() == this) return;
    if (child->parent_ == this) return;
    if (child->parent_) child->removeFromParent();
    child->willMove(this);
    child->parent_ = this;
    children_.push_back(std::move(child));
}

void UIViewController::removeFromParent() {
    auto* parent = parent_;
    if (!parent) return;
    auto self = shared_from_this();
    auto& siblings = parent->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), self), siblings.end());
    parent_ = nullptr;
    didMove(nullptr);
}

void UIViewController::willMove(UIViewController* parent) {
    movingToParent_ = parent != nullptr;
    movingFromParent_ = parent == nullptr;
}

void UIViewController::didMove(UIViewController*) {
    movingToParent_ = movingFromParent_ = false;
}

// --- presentation

void UIViewController::present(std::shared_ptr<UIViewController> controller, bool animated,
                               std::function<void()> completion) {
    if (!controller) return;
    // The root-most controller of this one's containers presents.
    auto presenter = shared_from_this();
    while (presenter->parent_) presenter = presenter->parent_->shared_from_this();
    if (presenter->presented_) {
        reportDiagnostic(DiagnosticLevel::warning,
                         "A controller that is already presenting cannot present another");
        return;
    }
    if (controller->parent_ || controller->presenting_.lock() ||
        controller->appearance_ != AppearanceState::disappeared) {
        reportDiagnostic(DiagnosticLevel::warning, "A controller that is already shown cannot be presented");
        return;
    }
    if (!presenter->view_ || !presenter->view_->window()) {
        reportDiagnostic(DiagnosticLevel::warning,
                         "A controller whose view is not in a window cannot present");
        return;
    }
    presenter->runPresentation(std::move(controller), animated, std::move(completion));
}

void UIViewController::runPresentation(std::shared_ptr<UIViewController> vc, bool animated,
                                       std::function<void()> completion) {
    auto presenter = shared_from_this();
    UIWindow* window = view_->window();
    auto style = vc->modalPresentationStyle;
    auto delegate = style == UIModalPresentationStyle::custom ? vc->transitioningDelegate.lock() : nullptr;
    auto presentation = delegate ? delegate->presentationController(vc, presenter) : nullptr;
    if (!presentation) presentation = std::make_shared<StylePresentationController>(vc, presenter, style);
    auto container = std::make_shared<UIView>(window->bounds());
    container->autoresizingMask = UIViewAutoresizing::flexibleWidth | UIViewAutoresizing::flexibleHeight;
    container->setLayoutEngine(std::make_shared<PresentationContainerHooks>(presentation));
    window->addSubview(container);
    presentation->container_ = container;

    presented_ = vc;
    vc->presenting_ = presenter;
    vc->presentation_ = presentation;
    vc->presentationContainer_ = container;
    vc->beingPresented_ = true;
    bool removes = presentation->shouldRemovePresentersView();

    vc->beginAppearanceTransition(true, animated);
    if (removes) beginAppearanceTransition(false, animated);

    auto animator = delegate ? delegate->animationControllerForPresented(vc, presenter) : nullptr;
    if (!animator && animated)
        animator = std::make_shared<DefaultTransitionAnimator>(DefaultTransitionAnimator::Kind::present);
    auto interaction =
        delegate && animator ? delegate->interactionControllerForPresentation(animator) : nullptr;

    TransitionContext::Setup setup;
    setup.container = container;
    setup.from = presenter;
    setup.to = vc;
    setup.toView = presentation->presentedView();
    setup.toFinal = presentation->frameOfPresentedViewInContainerView();
    setup.toInitial = setup.toFinal;
    setup.fromView = removes ? view_ : nullptr;
    setup.fromInitial = setup.fromFinal = view_->frame();
    setup.animated = animated;
    setup.style = style;
    setup.finish = guard(
        std::weak_ptr<UIViewController>(vc), std::weak_ptr<UIViewController>(presenter),
        [presentation, removes, completion = std::move(completion)](
            UIViewController& vc, UIViewController& presenter, bool completed) {
            vc.beingPresented_ = false;
            vc.coordinator_ = presenter.coordinator_ = nullptr;
            auto running = std::move(vc.presentationTransition_);  // the context finishing this call
            if (completed) {
                vc.endAppearanceTransition();
                if (removes) {
                    auto& v = presenter.view_;
                    if (auto* superview = v->superview()) {
                        auto& siblings = superview->subviews();
                        vc.presenterSuperview_ = superview->weak_from_this();
                        vc.presenterIndex_ =
                            std::size_t(std::find(siblings.begin(), siblings.end(), v) - siblings.begin());
                        v->removeFromSuperview();
                    }
                    presenter.endAppearanceTransition();
                }
                presentation->presentationTransitionDidEnd(true);
                if (completion) completion();
                return;
            }
            if (vc.view_) vc.view_->removeFromSuperview();
            if (vc.presentationContainer_) vc.presentationContainer_->removeFromSuperview();
            vc.beginAppearanceTransition(false, false);
            vc.endAppearanceTransition();
            if (removes) {
                presenter.beginAppearanceTransition(true, false);
                presenter.endAppearanceTransition();
            }
            presenter.presented_.reset();
            vc.presenting_.reset();
            vc.presentationContainer_.reset();
            presentation->presentationTransitionDidEnd(false);
            vc.presentation_.reset();
        });
    auto context = std::make_shared<TransitionContext>(std::move(setup));
    vc->presentationTransition_ = context;
    vc->coordinator_ = coordinator_ = context.get();
    presentation->presentationTransitionWillBegin();  // it may animate along the transition
    context->run(animator, interaction);
}

void UIViewController::dismiss(bool animated, std::function<void()> completion) {
    if (presented_) {
        // Whatever the presented controller presents goes first, at once.
        if (presented_->presented_) presented_->dismiss(false);
        presented_->runDismissal(animated, std::move(completion));
    } else if (presenting_.lock()) {
        runDismissal(animated, std::move(completion));
    } else if (parent_) {
        parent_->dismiss(animated, std::move(completion));
    } else if (completion) {
        completion();
    }
}

void UIViewController::runDismissal(bool animated, std::function<void()> completion) {
    auto vc = shared_from_this();
    auto presenter = presenting_.lock();
    if (!presenter) return;
    if (presentationTransition_ && !presentationTransition_->hasEnded()) {
        reportDiagnostic(DiagnosticLevel::warning,
                         "A controller cannot be dismissed while its transition runs");
        return;
    }
    auto presentation = presentation_;
    bool removes = presentation->shouldRemovePresentersView();
    beingDismissed_ = true;
    if (removes) {
        if (auto superview = presenterSuperview_.lock())
            superview->insertSubview(presenter->view_, presenterIndex_);
    }
    beginAppearanceTransition(false, animated);
    if (removes) presenter->beginAppearanceTransition(true, animated);

    auto delegate =
        modalPresentationStyle == UIModalPresentationStyle::custom ? transitioningDelegate.lock() : nullptr;
    auto animator = delegate ? delegate->animationControllerForDismissed(vc) : nullptr;
    if (!animator && animated)
        animator = std::make_shared<DefaultTransitionAnimator>(DefaultTransitionAnimator::Kind::dismiss);
    auto interaction = delegate && animator ? delegate->interactionControllerForDismissal(animator) : nullptr;

    TransitionContext::Setup setup;
    setup.container = presentationContainer_;
    setup.from = vc;
    setup.to = presenter;
    setup.fromView = view_;
    setup.fromInitial = setup.fromFinal = view_ ? view_->frame() : Rect{};
    setup.toView = removes ? presenter->view_ : nullptr;
    setup.toInitial = setup.toFinal = presenter->view_->frame();
    setup.animated = animated;
    setup.style = modalPresentationStyle;
    setup.finish = guard(
        std::weak_ptr<UIViewController>(vc), std::weak_ptr<UIViewController>(presenter),
        [presentation, removes, completion = std::move(completion)](
            UIViewController& vc, UIViewController& presenter, bool completed) {
            vc.beingDismissed_ = false;
            vc.coordinator_ = presenter.coordinator_ = nullptr;
            if (completed) {
                if (vc.view_) vc.view_->removeFromSuperview();
                if (vc.presentationContainer_) vc.presentationContainer_->removeFromSuperview();
                presenter.presented_.reset();
                vc.presenting_.reset();
                vc.presentationContainer_.reset();
                vc.endAppearanceTransition();
                if (removes) presenter.endAppearanceTransition();
                presentation->dismissalTransitionDidEnd(true);
                vc.presentation_.reset();
                auto running = std::move(vc.presentationTransition_);  // the context finishing this call
                vc.presenterSuperview_.reset();
                if (completion) completion();
                return;
            }
            auto running = std::move(vc.presentationTransition_);
            if (removes) presenter.view_->removeFromSuperview();
            vc.beginAppearanceTransition(true, false);
            vc.endAppearanceTransition();
            if (removes) {
                presenter.beginAppearanceTransition(false, false);
                presenter.endAppearanceTransition();
            }
            presentation->dismissalTransitionDidEnd(false);
        });
    auto context = std::make_shared<TransitionContext>(std::move(setup));
    presentationTransition_ = context;
    coordinator_ = presenter->coordinator_ = context.get();
    presentation->dismissalTransitionWillBegin();
    context->run(animator, interaction);
}

std::shared_ptr<UIViewController> UIViewController::presentedViewController() const {
    for (auto* c = this; c; c = c->parent_)
        if (c->presented_) return c->presented_;
    return nullptr;
}

UIViewControllerTransitionCoordinator* UIViewController::transitionCoordinator() const {
    for (auto* c = this; c; c = c->parent_)
        if (c->coordinator_) return c->coordinator_;
    return nullptr;
}

// --- navigation

UINavigationController* UIViewController::navigationController() const {
    for (auto* c = parent_; c; c = c->parent_)
        if (auto* nav = dynamic_cast<UINavigationController*>(c)) return nav;
    return nullptr;
}

UINavigationItem& UIViewController::navigationItem() {
    if (!navigationItem_) {
        navigationItem_ = std::make_shared<UINavigationItem>();
        navigationItem_->title = title;
    }
    return *navigationItem_;
}

// --- status bar and responders

void UIViewController::setNeedsStatusBarAppearanceUpdate() {
    // The style is read from the controllers when asked (statusBarStyle(window)); nothing is cached.
}

UIResponder* UIViewController::nextResponder() const {
    if (view_ && view_->superview()) return view_->superview();
    if (auto presenter = presenting_.lock()) return presenter.get();
    return nullptr;
}

// --- the window's root

void setRootViewController(UIWindow& window, std::shared_ptr<UIViewController> controller) {
    auto previous = window.rootViewController_;
    if (previous == controller) return;
    if (previous) {
        previous->beginAppearanceTransition(false, false);
        window.setRootView(nullptr);
        previous->endAppearanceTransition();
    }
    window.rootViewController_ = controller;
    if (!controller) return;
    controller->beginAppearanceTransition(true, false);
    window.setRootView(controller->view());
    controller->endAppearanceTransition();
}

std::shared_ptr<UIViewController> rootViewController(const UIWindow& window) {
    return window.rootViewController_;
}

namespace {
const UIViewController* frontmost(const UIWindow& window) {
    auto root = rootViewController(window);
    const UIViewController* c = root.get();
    while (c && c->presentedViewController()) c = c->presentedViewController().get();
    return c;
}
}  // namespace

UIStatusBarStyle statusBarStyle(const UIWindow& window) {
    const UIViewController* c = frontmost(window);
    if (!c) return UIStatusBarStyle::defaultStyle;
    while (auto* child = c->childViewControllerForStatusBarStyle()) c = child;
    return c->preferredStatusBarStyle();
}

bool statusBarHidden(const UIWindow& window) {
    const UIViewController* c = frontmost(window);
    if (!c) return false;
    while (auto* child = c->childViewControllerForStatusBarHidden()) c = child;
    return c->prefersStatusBarHidden();
}

}  // namespace platform::ui

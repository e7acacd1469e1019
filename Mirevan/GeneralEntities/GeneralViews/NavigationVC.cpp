#include <Mirevan/GeneralEntities/GeneralViews/NavigationVC.h>

#include <Mirevan/GeneralEntities/GeneralViews/NavigationStackContent.h>

#include <Runtime/Guard.h>
#include <UI/Kit/Controllers/UINavigationController.h>
#include <UI/Kit/Layout/ConstraintMaker.h>
#include <UI/Kit/UIViewPropertyAnimator.h>

namespace mirevan::DesignSystem::Containers {

namespace gfx = platform::gfx;
namespace ui = platform::ui;

namespace {

const NavigationStackContent* stackContent(const ui::UIViewController* screen) {
    return dynamic_cast<const NavigationStackContent*>(screen);
}

void pinEdges(ui::UIView& view) {
    ui::makeConstraints(view, [](ui::ConstraintMaker& make) { make.edges().equalToSuperview(); });
}

}  // namespace

NavigationVC::NavigationVC(Stack contentStack) {
    setContentStack(std::move(contentStack), false);
}

const std::shared_ptr<ui::UIView>& NavigationVC::backgroundContainer() {
    if (!backgroundContainer_) backgroundContainer_ = std::make_shared<ui::UIView>();
    return backgroundContainer_;
}

const std::shared_ptr<ui::UIView>& NavigationVC::contentContainer() {
    if (!contentContainer_) contentContainer_ = std::make_shared<ui::UIView>();
    return contentContainer_;
}

const std::shared_ptr<Components::TopNavigationBar>& NavigationVC::navigationBar() {
    if (!navigationBar_) navigationBar_ = std::make_shared<Components::TopNavigationBar>(20);
    return navigationBar_;
}

void NavigationVC::viewDidLoad() {
    BaseViewController::viewDidLoad();
    auto& root = *view();
    root.addSubview(backgroundContainer());
    pinEdges(*backgroundContainer());
    if (backgroundView) {
        backgroundContainer()->addSubview(backgroundView);
        pinEdges(*backgroundView);
    }
    root.addSubview(contentContainer());
    pinEdges(*contentContainer());
    root.addSubview(navigationBar());
    ui::makeConstraints(*navigationBar(), [](ui::ConstraintMaker& make) {
        make.leading().trailing().top().equalToSuperview();
    });
    // The stack given to the constructor was shown before anything owned the container, so its
    // back item could not reach it yet.
    updateTopBar();
}

void NavigationVC::viewDidLayoutSubviews() {
    BaseViewController::viewDidLayoutSubviews();
    if (firstLayoutCompleted_) return;
    firstLayoutCompleted_ = true;
    updateContentInsets();
}

void NavigationVC::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    if (auto* navigation = navigationController()) navigation->setNavigationBarHidden(true, false);
}

void NavigationVC::setContentStack(Stack stack, bool animated, std::function<void()> completion) {
    ControllerPtr old = contentStack_.empty() ? nullptr : contentStack_.back();
    contentStack_ = std::move(stack);
    ControllerPtr next = contentStack_.empty() ? nullptr : contentStack_.back();
    if (old)
        hideThenShow(old, std::move(next), animated, std::move(completion));
    else if (next)
        show(next, animated, std::move(completion));
    else if (completion)
        completion();
}

void NavigationVC::pop(bool animated, std::function<void()> completion) {
    if (contentStack_.empty()) {
        if (completion) completion();
        return;
    }
    ControllerPtr old = contentStack_.back();
    contentStack_.pop_back();
    hideThenShow(old, contentStack_.empty() ? nullptr : contentStack_.back(), animated,
                 std::move(completion));
}

void NavigationVC::show(const ControllerPtr& screen, bool animated, std::function<void()> completion) {
    addChild(screen);
    contentContainer()->addSubview(screen->view());
    pinEdges(*screen->view());
    screen->didMove(this);
    animated = animated && firstLayoutCompleted_;
    updateTopBar();
    setNeedsStatusBarAppearanceUpdate();
    auto finish = [completion = std::move(completion)](ui::UIViewPropertyAnimator::Position) {
        if (completion) completion();
    };
    if (!animated) {
        navigationBar()->setAlpha(1);
        finish(ui::UIViewPropertyAnimator::Position::end);
        return;
    }
    view()->layoutIfNeeded();
    auto* content = stackContent(screen.get());
    auto animator = content ? content->appearanceAnimator() : nullptr;
    if (!animator) {
        animator =
            std::make_shared<ui::UIViewPropertyAnimator>(0.7, ui::CAMediaTimingFunction{0.3, 0.9, 0.5, 1.0});
        auto shown = screen->view();
        shown->setAlpha(0);
        animator->addAnimations([shown] { shown->setAlpha(1); });
    }
    animator->addAnimations([bar = navigationBar()] { bar->setAlpha(1); });
    animator->addCompletion(std::move(finish));
    animator->startAnimation(0.1);
}

void NavigationVC::hideThenShow(const ControllerPtr& old, ControllerPtr next, bool animated,
                                std::function<void()> completion) {
    animated = animated && firstLayoutCompleted_;
    auto then = [old, next, animated, completion = std::move(completion)](NavigationVC& self) mutable {
        self.remove(old);
        if (next)
            self.show(next, animated, std::move(completion));
        else if (completion)
            completion();
    };
    if (!animated) {
        navigationBar()->setAlpha(0);
        then(*this);
        return;
    }
    view()->layoutIfNeeded();
    auto* content = stackContent(old.get());
    auto animator = content ? content->disappearanceAnimator() : nullptr;
    if (!animator) {
        animator =
            std::make_shared<ui::UIViewPropertyAnimator>(0.3, ui::CAMediaTimingFunction{0.5, 0, 0.7, 0});
        animator->addAnimations([hidden = old->view()] { hidden->setAlpha(0); });
    }
    animator->addAnimations([bar = navigationBar()] { bar->setAlpha(0); });
    animator->addCompletion(platform::guard(
        weak_from_this(),
        [then = std::move(then)](ui::UIViewController& self, ui::UIViewPropertyAnimator::Position) mutable {
            then(static_cast<NavigationVC&>(self));
        }));
    animator->startAnimation();
}

void NavigationVC::remove(const ControllerPtr& screen) {
    screen->willMove(nullptr);
    screen->view()->removeFromSuperview();
    screen->removeFromParent();
    setNeedsStatusBarAppearanceUpdate();
}

void NavigationVC::updateTopBar() {
    auto* screen = top();
    if (!screen) return;
    auto& bar = *navigationBar();
    bar.titleLabel()->setText(screen->title);
    auto* content = stackContent(screen);
    std::optional<Components::TopNavigationBar::ButtonItem> left =
        content ? content->leftNavItem() : std::nullopt;
    if (!left && contentStack_.size() > 1)
        left = Components::TopNavigationBar::ButtonItem{
            Components::NavigationButton::Style::closeBack,
            platform::guard(weak_from_this(),
                            [](ui::UIViewController& self) { static_cast<NavigationVC&>(self).pop(true); })};
    bar.setLeftButtonItem(std::move(left));
    bar.setRightButtonItem(content ? content->rightNavItem() : std::nullopt);
    bar.setHidden(!content || content->isNavHidden());
    updateContentInsets();
}

void NavigationVC::updateContentInsets() {
    auto* screen = top();
    auto* content = stackContent(screen);
    if (!content || !firstLayoutCompleted_ || content->isNavHidden()) return;
    view()->layoutIfNeeded();
    double top = navigationBar()->frame().height() - view()->safeAreaInsets().top;
    screen->setAdditionalSafeAreaInsets({top, 0, 0, 0});
}

}  // namespace mirevan::DesignSystem::Containers

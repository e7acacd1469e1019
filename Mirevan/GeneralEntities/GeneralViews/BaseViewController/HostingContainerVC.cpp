#include <Mirevan/GeneralEntities/GeneralViews/BaseViewController/HostingContainerVC.h>

#include <MirevanUIKit/HapticController.h>
#include <MirevanUIKit/HapticEnvironment.h>

#include <UI/Kit/Controllers/UINavigationController.h>
#include <UI/Kit/UIWindowScene.h>

namespace mirevan {

using platform::ui::AnyView;

AnyView HostingContainerView::body() const {
    const PlayHapticAction play{[](const HapticEvent& event) { HapticController::shared().play(event); }};
    return AnyView(content | mirevan::layoutType(layout) | playHaptic(play));
}

HostingContainerVC::HostingContainerVC(AnyView content)
    : UIHostingController(AnyView(HostingContainerView{content})), content_(std::move(content)) {}

platform::AnyPublisher<bool, platform::Never> HostingContainerVC::isVisible() const {
    return platform::eraseToAnyPublisher(isVisible_);
}

platform::ui::UIStatusBarStyle HostingContainerVC::preferredStatusBarStyle() const {
    return statusBarStyle ? *statusBarStyle : UIHostingController::preferredStatusBarStyle();
}

void HostingContainerVC::viewDidLoad() {
    UIHostingController::viewDidLoad();
    applyBackgroundColorOnce();
}

void HostingContainerVC::applyBackgroundColorOnce() {
    if (!isFirstAppear_) return;
    isFirstAppear_ = false;
    view()->setBackgroundColor(backgroundColor);
}

void HostingContainerVC::viewWillAppear(bool animated) {
    UIHostingController::viewWillAppear(animated);
    if (auto* navigation = navigationController()) navigation->setNavigationBarHidden(true, false);
    // The screen's layout type is known once the view is in a window on a screen.
    if (auto* window = view()->window(); window && window->windowScene()) {
        const auto layout = layoutType(window->windowScene()->screen());
        if (layout != layout_) {
            layout_ = layout;
            setRootView(AnyView(HostingContainerView{content_, layout_}));
        }
    }
}

void HostingContainerVC::viewDidAppear(bool animated) {
    UIHostingController::viewDidAppear(animated);
    isVisible_.send(true);
    updateSwipeBackGesture(false);
}

void HostingContainerVC::viewWillDisappear(bool animated) {
    UIHostingController::viewWillDisappear(animated);
    isVisible_.send(false);
    updateSwipeBackGesture(true);
}

void HostingContainerVC::updateSwipeBackGesture(bool restore) {
    auto* navigation = navigationController();
    if (!shouldDisableSwipeBackGesture || !navigation) return;
    auto& gesture = navigation->interactivePopGestureRecognizer();
    if (restore) {
        gesture.setEnabled(previousSwipeBackGestureEnabled_);
    } else {
        previousSwipeBackGestureEnabled_ = gesture.isEnabled();
        gesture.setEnabled(false);
    }
}

}  // namespace mirevan

#include <Mirevan/GeneralEntities/GeneralViews/BaseViewController/BaseViewController.h>

#include <Logger/Logger.h>
#include <Mirevan/Utilities/CollectionViewRegistration.h>

#include <UI/Kit/Controllers/UINavigationController.h>

namespace mirevan {

const std::vector<std::shared_ptr<ViewControllerEventsHandler>>& BaseViewController::eventHandlers() {
    static const std::vector<std::shared_ptr<ViewControllerEventsHandler>> handlers{
        std::make_shared<LifecycleEventsTracking>()};
    return handlers;
}

void BaseViewController::LifecycleEventsTracking::logEvent(const BaseViewController& controller,
                                                           std::string_view eventName) const {
    LogTrace([&] { return controller.typeName() + " " + std::string(eventName); }, std::nullopt,
             LogLocation::current("BaseViewController+LifecycleEventsTracking",
                                  "logEvent(viewController:eventName:)", 45));
}

BaseViewController::BaseViewController() = default;

BaseViewController::~BaseViewController() {
    notify(&ViewControllerEventsHandler::deallocated);
}

template <class Event>
void BaseViewController::notify(Event event) {
    for (const auto& handler : eventHandlers()) ((*handler).*event)(*this);
}

void BaseViewController::viewDidLoad() {
    UIViewController::viewDidLoad();
    // The dynamic type is known here (a destructor sees only the base), so the name is kept for "dealloc".
    typeName_ = className(typeid(*this));
    viewLoaded_.setValue(true);
    notify(&ViewControllerEventsHandler::viewLoaded);
}

void BaseViewController::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    notify(&ViewControllerEventsHandler::willAppear);
}

void BaseViewController::viewDidAppear(bool animated) {
    UIViewController::viewDidAppear(animated);
    visible_.setValue(true);
    visibilityDidChange(true);
    notify(&ViewControllerEventsHandler::didAppear);
}

void BaseViewController::viewWillDisappear(bool animated) {
    UIViewController::viewWillDisappear(animated);
    notify(&ViewControllerEventsHandler::willDisappear);
}

void BaseViewController::viewDidDisappear(bool animated) {
    UIViewController::viewDidDisappear(animated);
    visible_.setValue(false);
    visibilityDidChange(false);
    notify(&ViewControllerEventsHandler::didDisappear);
}

void BaseViewController::viewDidLayoutSubviews() {
    UIViewController::viewDidLayoutSubviews();
    applyForcedSafeAreaInsets();
}

void BaseViewController::viewSafeAreaInsetsDidChange() {
    UIViewController::viewSafeAreaInsetsDidChange();
    applyForcedSafeAreaInsets();
}

void BaseViewController::applyForcedSafeAreaInsets() {
    if (!forcedSafeAreaInsets || !isViewLoaded()) return;
    // The view's insets already include the additional ones, so this holds the safe area at the
    // forced values whatever the system adds, and gives the same answer on every pass.
    const auto current = viewIfLoaded()->safeAreaInsets();
    const auto additional = additionalSafeAreaInsets();
    const auto& forced = *forcedSafeAreaInsets;
    const platform::gfx::EdgeInsets insets{forced.top - current.top + additional.top,
                                           forced.leading - current.leading + additional.leading,
                                           forced.bottom - current.bottom + additional.bottom,
                                           forced.trailing - current.trailing + additional.trailing};
    if (insets != additional) setAdditionalSafeAreaInsets(insets);
}

void back(platform::ui::UIViewController& controller) {
    if (auto* navigation = controller.navigationController())
        if (navigation->popViewController(true)) return;
    controller.dismiss(true);
}

}  // namespace mirevan

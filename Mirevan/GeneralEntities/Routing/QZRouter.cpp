#include <Mirevan/GeneralEntities/Routing/QZRouter.h>

#include <Mirevan/GeneralEntities/Windows/AppWindowsManager.h>

#include <UI/Kit/Controllers/UINavigationController.h>
#include <UI/Kit/Controllers/UIViewController.h>
#include <UI/Kit/UIWindow.h>

namespace mirevan {

using platform::ui::UIViewController;

const std::shared_ptr<QZRouter>& QZRouter::shared() {
    static const auto* router =
        new std::shared_ptr<QZRouter>(std::make_shared<QZRouter>(AppWindowsManager::shared()));
    return *router;
}

QZRouter::QZRouter(std::shared_ptr<AppWindowsManager> windows) : windows_(std::move(windows)) {}

std::shared_ptr<UIViewController> QZRouter::rootViewController() const {
    return platform::ui::rootViewController(*windows_->getWindow(AppWindowType::root));
}

void QZRouter::showDeleteAccountFrom(
    const std::shared_ptr<platform::ui::UINavigationController>& navigation) {
    if (!screenFactory) return;
    auto screen = screenFactory->deleteAccountScreen();
    if (navigation) {
        navigation->pushViewController(std::move(screen), true);
        return;
    }
    auto root = rootViewController();
    if (!root) return;
    auto wrapper = std::make_shared<platform::ui::UINavigationController>(std::move(screen));
    wrapper->modalPresentationStyle = platform::ui::UIModalPresentationStyle::fullScreen;
    root->present(std::move(wrapper), true);
}

void QZRouter::showEditUserFrom(UIViewController& controller) {
    if (!screenFactory) return;
    if (auto* navigation = controller.navigationController())
        navigation->pushViewController(screenFactory->editUserScreen(), true);
}

void QZRouter::showRemindersFrom(UIViewController& controller) {
    if (!screenFactory) return;
    if (auto* navigation = controller.navigationController())
        navigation->pushViewController(screenFactory->remindersScreen(), true);
}

void QZRouter::showMissions(const TrackModel& track, const std::shared_ptr<UIViewController>& from,
                            std::function<void()> navigateToChat) {
    if (!screenFactory || !from) return;
    auto screen = screenFactory->missionsScreen(track);
    if (!screen) return;
    screen->modalPresentationStyle = platform::ui::UIModalPresentationStyle::fullScreen;
    if (auto* actions = dynamic_cast<QZMissionsScreen*>(screen.get())) {
        std::weak_ptr<UIViewController> presenter = from;
        actions->closeAction = [presenter] {
            if (auto shown = presenter.lock()) shown->dismiss(true);
        };
        actions->navigateToChat = std::move(navigateToChat);
    }
    from->present(std::move(screen), true);
}

platform::SignalProducer<platform::Void, platform::Never> QZRouter::confirmLeavingMission(
    const std::shared_ptr<UIViewController>& from) {
    using Producer = platform::SignalProducer<platform::Void, platform::Never>;
    auto asker = from ? from : rootViewController();
    if (!screenFactory || !asker || !libraryService) return Producer::empty();
    return Producer([library = *libraryService, asker](
                        platform::Observer<platform::Void, platform::Never> observer, platform::Lifetime) {
        auto service = library.lock();
        if (!service) return;
        service->confirmLeavingMission(asker, [observer] { observer.sendCompleted(); });
    });
}

void QZRouter::presentViewController(std::shared_ptr<UIViewController> controller) {
    auto root = rootViewController();
    if (!root || !controller) return;
    controller->modalPresentationStyle = platform::ui::UIModalPresentationStyle::fullScreen;
    root->present(std::move(controller), true);
}

void QZRouter::closeAllModalControllers(bool animated, std::function<void()> completion) {
    auto root = rootViewController();
    // Only what the root presents goes: the root itself was never presented.
    if (!root || !root->presentedViewController()) {
        if (completion) completion();
        return;
    }
    root->dismiss(animated, std::move(completion));
}

void QZRouter::goToProfile(const std::string& botId, UIViewController& from) {
    (void)botId;  // the profile is the screen below whatever `from` presents
    if (from.presentedViewController()) from.dismiss(true);
}

}  // namespace mirevan

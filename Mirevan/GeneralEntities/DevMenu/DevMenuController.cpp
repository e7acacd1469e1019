#include <Mirevan/GeneralEntities/DevMenu/DevMenuController.h>

#include <Mirevan/GeneralEntities/Routing/QZRouter.h>
#include <Mirevan/GeneralEntities/Windows/AppWindowsManager.h>
#include <Mirevan/Services/Session/ServerHostProvider.h>

#include <Runtime/DispatchQueue.h>
#include <Runtime/Guard.h>
#include <UI/Kit/Controllers/UIViewController.h>
#include <UI/StateObject.h>

#include <algorithm>

namespace mirevan {

const std::shared_ptr<DevMenuController>& DevMenuController::shared() {
    static const auto* controller = new std::shared_ptr<DevMenuController>(make(
        [](std::shared_ptr<platform::ui::UIViewController> menu) {
            QZRouter::shared()->presentViewController(std::move(menu));
        },
        [] { return ServerHostProvider::isTestInstallation(); }));
    return *controller;
}

std::shared_ptr<DevMenuController> DevMenuController::make(Presenter present,
                                                           std::function<bool()> isAvailable) {
    auto controller = std::make_shared<DevMenuController>(std::move(present), std::move(isAvailable));
    std::weak_ptr<DevMenuController> weak = controller;
    controller->shakes_ = platform::NotificationCenter::defaultCenter().addObserver(
        AppRootWindow::deviceDidShakeNotification, nullptr, [weak](const platform::Notification&) {
            platform::DispatchQueue::main()->async(weak, &DevMenuController::showMenu);
        });
    return controller;
}

DevMenuController::DevMenuController(Presenter present, std::function<bool()> isAvailable)
    : present_(std::move(present)), isAvailable_(std::move(isAvailable)) {}

void DevMenuController::registerInstance(const std::shared_ptr<DevMenuInstance>& instance) {
    std::erase_if(instances_, [](const auto& weak) { return weak.expired(); });
    instances_.push_back(instance);
}

void DevMenuController::showMenu() {
    if (!isAvailable_ || !isAvailable_()) return;
    for (auto it = instances_.rbegin(); it != instances_.rend(); ++it) {
        auto instance = it->lock();
        if (!instance || !instance->menuFactory) continue;
        if (auto menu = instance->menuFactory(); menu && present_) present_(std::move(menu));
        return;
    }
}

namespace {

// The view that holds its developer-menu instance in view state, registered once per identity.
struct DevMenuHost {
    platform::ui::AnyView content;
    platform::ui::StateObject<DevMenuController::DevMenuInstance> instance;

    DevMenuHost(platform::ui::AnyView content, DevMenuController::MenuFactory menuFactory,
                std::shared_ptr<DevMenuController> controller)
        : content(std::move(content)),
          instance([menuFactory = std::move(menuFactory), controller = std::move(controller)] {
              auto made = std::make_shared<DevMenuController::DevMenuInstance>(
                  DevMenuController::DevMenuInstance{menuFactory});
              if (controller) controller->registerInstance(made);
              return made;
          }) {}

    platform::ui::AnyView body() const {
        (void)instance.get();
        return content;
    }
};

}  // namespace

platform::ui::Modifier devMenu(DevMenuController::MenuFactory menuFactory,
                               std::shared_ptr<DevMenuController> controller) {
    return platform::ui::Modifier([menuFactory = std::move(menuFactory),
                                   controller = std::move(controller)](platform::ui::AnyView content) {
        return platform::ui::AnyView(DevMenuHost(std::move(content), menuFactory, controller));
    });
}

}  // namespace mirevan

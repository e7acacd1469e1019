#pragma once

#include <Core/NotificationCenter.h>
#include <UI/AnyView.h>

#include <functional>
#include <memory>
#include <vector>

namespace platform::ui {
class UIViewController;
}

namespace mirevan {

// The developer menu's hook: a shake of the device ("deviceDidShakeNotification") presents the menu
// of the latest registered instance that still lives, in a test installation only (never in a store
// build). Screens register an instance with `devMenu(...)` and hold it for as long as they show.
// Main thread.
class DevMenuController : public std::enable_shared_from_this<DevMenuController> {
public:
    using MenuFactory = std::function<std::shared_ptr<platform::ui::UIViewController>()>;
    using Presenter = std::function<void(std::shared_ptr<platform::ui::UIViewController>)>;

    struct DevMenuInstance {
        MenuFactory menuFactory;
    };

    // Presents full screen over the root window; available in a test installation.
    static const std::shared_ptr<DevMenuController>& shared();
    // Listens for shakes on the default notification center from now on.
    static std::shared_ptr<DevMenuController> make(Presenter present, std::function<bool()> isAvailable);
    DevMenuController(Presenter present, std::function<bool()> isAvailable);

    // Held weakly: an instance counts while its owner keeps it.
    void registerInstance(const std::shared_ptr<DevMenuInstance>& instance);
    // What a shake does.
    void showMenu();

private:
    Presenter present_;
    std::function<bool()> isAvailable_;
    std::vector<std::weak_ptr<DevMenuInstance>> instances_;
    platform::NotificationObservation shakes_;
};

// Registers a developer menu for the view it modifies while the view keeps its identity: a shake
// then shows the menu `menuFactory` builds.
platform::ui::Modifier devMenu(DevMenuController::MenuFactory menuFactory,
                               std::shared_ptr<DevMenuController> controller = DevMenuController::shared());

}  // namespace mirevan

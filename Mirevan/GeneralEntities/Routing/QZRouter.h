#pragma once

#include <Mirevan/GeneralEntities/Routing/SessionRouterScreenFactory.h>
#include <Mirevan/Services/Entities/QZAppUpdateInfo.h>

#include <Reactive/Never.h>
#include <Reactive/SignalProducer.h>

#include <any>
#include <functional>
#include <memory>
#include <optional>

namespace platform::ui {
class UINavigationController;
class UIViewController;
}  // namespace platform::ui

namespace mirevan {

class AppWindowsManager;

// The object layer's router: opens screens for code that owns no coordinator, from the root view
// controller of the main window and, during a session, the session's screen factory. Every
// factory-based operation does nothing outside a session. Main thread only.
class QZRouter {
public:
    static const std::shared_ptr<QZRouter>& shared();
    // A router over the given windows (the shared one uses the shared windows).
    explicit QZRouter(std::shared_ptr<AppWindowsManager> windows);

    // A slot for the flow that owns navigation now; the router gives it no behaviour.
    std::any activeFlow;
    // Set at session start and cleared at its end by the session router injector.
    std::shared_ptr<QZRouterScreenFactory> screenFactory;
    // A slot for a pending update notice; the router gives it no behaviour.
    std::optional<QZAppUpdateInfo> persistedAppUpdateInfo;

    // The root view controller of the root window.
    std::shared_ptr<platform::ui::UIViewController> rootViewController() const;

    // Pushed onto `navigation`, or, without one, presented full screen in a navigation controller of
    // its own.
    void showDeleteAccountFrom(const std::shared_ptr<platform::ui::UINavigationController>& navigation);
    void showEditUserFrom(platform::ui::UIViewController& controller);
    void showRemindersFrom(platform::ui::UIViewController& controller);
    void showMissions(const TrackModel& track, const std::shared_ptr<platform::ui::UIViewController>& from,
                      std::function<void()> navigateToChat);
    // Completes when an action that would leave a mission in progress may go ahead.
    platform::SignalProducer<platform::Void, platform::Never> confirmLeavingMission(
        const std::shared_ptr<platform::ui::UIViewController>& from);
    void presentViewController(std::shared_ptr<platform::ui::UIViewController> controller);
    void closeAllModalControllers(bool animated, std::function<void()> completion = nullptr);
    void goToProfile(const std::string& botId, platform::ui::UIViewController& from);

private:
    std::shared_ptr<AppWindowsManager> windows_;
};

}  // namespace mirevan

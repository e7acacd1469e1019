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

// The library service's part in leaving a mission: when one is in progress it asks the user (its
// alert with the mission's title and description, "End conversation" and cancel) and calls
// `proceed` once the user has ended it; with none in progress it calls `proceed` at once. A
// cancelled alert calls nothing.
class LeavingMissionConfirming {
public:
    virtual ~LeavingMissionConfirming() = default;
    virtual void confirmLeavingMission(const std::shared_ptr<platform::ui::UIViewController>& from,
                                       std::function<void()> proceed) = 0;
};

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
    // The library service, held weakly once it registers; none registered means no mission can be
    // in progress.
    std::optional<std::weak_ptr<LeavingMissionConfirming>> libraryService;

    // The root view controller of the root window.
    std::shared_ptr<platform::ui::UIViewController> rootViewController() const;

    // Pushed onto `navigation`, or, without one, presented full screen in a navigation controller of
    // its own.
    void showDeleteAccountFrom(const std::shared_ptr<platform::ui::UINavigationController>& navigation);
    void showEditUserFrom(platform::ui::UIViewController& controller);
    void showRemindersFrom(platform::ui::UIViewController& controller);
    void showMissions(const TrackModel& track, const std::shared_ptr<platform::ui::UIViewController>& from,
                      std::function<void()> navigateToChat);
    // Completes when an action that would leave a mission in progress may go ahead: at once outside a
    // session, without a controller to ask from or with no mission in progress; after the user
    // ends the mission otherwise; never when the user cancels or the library service has gone.
    platform::SignalProducer<platform::Void, platform::Never> confirmLeavingMission(
        const std::shared_ptr<platform::ui::UIViewController>& from);
    void presentViewController(std::shared_ptr<platform::ui::UIViewController> controller);
    void closeAllModalControllers(bool animated, std::function<void()> completion = nullptr);
    void goToProfile(const std::string& botId, platform::ui::UIViewController& from);

private:
    std::shared_ptr<AppWindowsManager> windows_;
};

}  // namespace mirevan

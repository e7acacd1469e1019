#pragma once

#include <Mirevan/GeneralEntities/Flows/FlowCoordinators.h>
#include <Mirevan/GeneralEntities/Flows/UserAuthInfo.h>
#include <Mirevan/GeneralEntities/Popups/MailModel.h>

#include <Core/URL.h>
#include <UI/AnyView.h>

#include <functional>
#include <memory>

namespace platform::ui {
class UIViewController;
}

namespace mirevan {

// Where the root coordinator and its view get the flows and overlays of other features: a feature
// that lands plugs in here without a change to the coordinator.
class AppCoordinatorElementsFactory {
public:
    virtual ~AppCoordinatorElementsFactory() = default;

    virtual std::shared_ptr<AuthCoordinating> makeAuthCoordinator() = 0;
    // The session of a signed-in user (its component, its coordinator, its setup).
    virtual std::shared_ptr<SessionCoordinating> makeSessionCoordinator(const UserAuthInfo& info) = 0;
    // The mail composer; `onFinish` runs when the user is done with it.
    virtual platform::ui::AnyView makeSendMailView(const MailModel& model,
                                                   std::function<void()> onFinish) = 0;
    // The in-app browser over everything; `onDismiss` runs when the user closes it.
    virtual platform::ui::AnyView makeBrowserView(const platform::URL& url,
                                                  std::function<void()> onDismiss) = 0;
    // The developer menu's screen outside a session.
    virtual std::shared_ptr<platform::ui::UIViewController> makeDevSettingsScreen() = 0;
};

}  // namespace mirevan

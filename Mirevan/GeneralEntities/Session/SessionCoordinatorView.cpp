#include <Mirevan/GeneralEntities/DevMenu/DevMenuController.h>
#include <Mirevan/GeneralEntities/Session/SessionCoordinator.h>

#include <UI/Kit/Controllers/UIViewController.h>
#include <UI/Kit/Hosting.h>
#include <UI/Layout.h>
#include <UI/Lifecycle.h>
#include <UI/Lists.h>
#include <UI/Modifiers.h>
#include <UI/Stacks.h>
#include <UI/StateObject.h>
#include <UI/Transition.h>

#include <cstdint>
#include <limits>

namespace mirevan {

namespace {

using namespace platform::ui;

constexpr double kFill = std::numeric_limits<double>::infinity();

// A controller of the object layer shown in the declarative tree; `identity` makes a new controller
// a new view rather than an update of the old one.
AnyView hosted(std::shared_ptr<UIViewController> controller, std::string name) {
    const auto identity = reinterpret_cast<std::uintptr_t>(controller.get());
    return AnyView(ViewControllerRepresentable([controller] { return controller; })) | ignoresSafeArea() |
           accessibilityIdentifier(std::move(name)) | id(ViewId(identity));
}

struct SessionCoordinatorBody {
    ObservedObject<SessionCoordinator> coordinator;

    AnyView content() const {
        const auto screen = coordinator->screen.value();
        if (screen) {
            if (const auto* onboarding = std::get_if<SessionCoordinator::Onboarding>(&*screen))
                return onboarding->coordinator->view();
            if (const auto* main = std::get_if<SessionCoordinator::Main>(&*screen))
                return main->coordinator->view();
        }
        return AnyView(ViewControllerRepresentable([factory = coordinator->elementsFactory()] {
                   return factory->makeMainSceneLoadingScreen();
               })) |
               ignoresSafeArea() | accessibilityIdentifier("MainSceneLoading");
    }

    AnyView body() const {
        const auto lock = coordinator->pinLockScreen.value();
        AnyView overlayView =
            lock ? hosted(lock, "PinLock") | transition(Transition::move(Edge::bottom)) : AnyView();
        auto model = coordinator.get();
        return content() | frame(FlexibleFrame{.maxWidth = kFill, .maxHeight = kFill}) |
               overlay(overlayView) | onAppear([model] {
                   if (!model->isStarted()) model->start();
               }) |
               devMenu(
                   [weak = std::weak_ptr<SessionCoordinator>(model)]() -> std::shared_ptr<UIViewController> {
                       auto session = weak.lock();
                       return session ? session->elementsFactory()->makeSessionDevSettingsScreen() : nullptr;
                   });
    }
};

}  // namespace

platform::ui::AnyView SessionCoordinatorView(std::shared_ptr<SessionCoordinator> coordinator) {
    return SessionCoordinatorBody{std::move(coordinator)};
}

platform::ui::AnyView SessionCoordinator::view() {
    return SessionCoordinatorView(shared_from_this());
}

}  // namespace mirevan

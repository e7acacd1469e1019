#include <Mirevan/DependencyGraph/SessionRouterScreenFactoryComponent.h>

#include <Mirevan/DependencyGraph/SessionRouterInjectorComponent.h>
#include <Mirevan/GeneralEntities/Flows/PlaceholderFlows.h>

#include <UI/Kit/Controllers/UIViewController.h>

namespace mirevan {

SessionRouterScreenFactoryComponent::SessionRouterScreenFactoryComponent(
    std::shared_ptr<SessionRouterInjectorComponent> parent, SessionRouterScreenFactoryDependency dependency)
    : Component(*parent, "SessionRouterScreenFactoryComponent"),
      parent_(std::move(parent)),
      dependency_(dependency) {}

std::shared_ptr<platform::ui::UIViewController> SessionRouterScreenFactoryComponent::deleteAccountScreen() {
    return placeholderScreenController("placeholder_delete_account");
}

std::shared_ptr<platform::ui::UIViewController> SessionRouterScreenFactoryComponent::editUserScreen() {
    return placeholderScreenController("placeholder_edit_user");
}

std::shared_ptr<platform::ui::UIViewController> SessionRouterScreenFactoryComponent::missionsScreen(
    const TrackModel& track) {
    (void)track;
    return placeholderScreenController("placeholder_missions");
}

std::shared_ptr<platform::ui::UIViewController> SessionRouterScreenFactoryComponent::remindersScreen() {
    return placeholderScreenController("placeholder_reminders");
}

}  // namespace mirevan

#include <Mirevan/DependencyGraph/AppCoordinatorComponent.h>

#include <Mirevan/DependencyGraph/AppComponent.h>
#include <Mirevan/DependencyGraph/AuthCoordinatorComponent.h>
#include <Mirevan/DependencyGraph/SessionComponent.h>
#include <Mirevan/DependencyGraph/SessionCoordinatorComponent.h>
#include <Mirevan/GeneralEntities/Flows/PlaceholderFlows.h>
#include <Mirevan/Services/RemoteConfig/FeatureAvailabilityService.h>

#include <UI/UI.h>

namespace mirevan {

AppCoordinatorComponent::AppCoordinatorComponent(std::shared_ptr<AppComponent> parent)
    : Component(*parent, "AppCoordinatorComponent"), parent_(std::move(parent)), dependency_{parent_.get()} {}

std::shared_ptr<AppCoordinator> AppCoordinatorComponent::makeAppCoordinator(AppCoordinator::Setup setup) {
    auto* app = dependency_.appComponent;
    AppCoordinator::Dependencies dependencies;
    dependencies.elementsFactory = shared_from_this();
    dependencies.usersInteractor = app->usersInteractor();
    dependencies.urlHandler = app->appURLHandler();
    dependencies.applicationRouter = app->applicationRouter();
    dependencies.isOnetimeTokenAuthAvailable = [features = app->featureAvailabilityService()] {
        return features->isAvailable(AppFeature::onetimeTokenAuth);
    };
    dependencies.setup = std::move(setup);
    return AppCoordinator::make(std::move(dependencies));
}

std::shared_ptr<AuthCoordinating> AppCoordinatorComponent::makeAuthCoordinator() {
    auto component = std::make_shared<AuthCoordinatorComponent>(*this, dependency_.appComponent);
    return component->makeCoordinator();
}

std::shared_ptr<SessionComponent> AppCoordinatorComponent::makeSessionComponent(const UserAuthInfo& info) {
    return std::make_shared<SessionComponent>(shared_from_this(), SessionDependency{dependency_.appComponent},
                                              info);
}

std::shared_ptr<SessionCoordinating> AppCoordinatorComponent::makeSessionCoordinator(
    const UserAuthInfo& info) {
    auto session = makeSessionComponent(info);
    return session->makeSessionCoordinatorComponent()->makeCoordinator(
        [session] { return session->prepare(); }, [session] { session->cleanUp(); });
}

platform::ui::AnyView AppCoordinatorComponent::makeSendMailView(const MailModel& model,
                                                                std::function<void()> onFinish) {
    (void)model;
    return placeholderScreen("placeholder_mail", {}, "placeholder_close", std::move(onFinish));
}

platform::ui::AnyView AppCoordinatorComponent::makeBrowserView(const platform::URL& url,
                                                               std::function<void()> onDismiss) {
    (void)url;
    return placeholderScreen("placeholder_browser", {}, "placeholder_close", std::move(onDismiss));
}

std::shared_ptr<platform::ui::UIViewController> AppCoordinatorComponent::makeDevSettingsScreen() {
    return placeholderScreenController("placeholder_dev_settings");
}

}  // namespace mirevan

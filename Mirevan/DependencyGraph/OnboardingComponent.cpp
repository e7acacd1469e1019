#include <Mirevan/DependencyGraph/OnboardingComponent.h>

#include <Mirevan/DependencyGraph/AppComponent.h>
#include <Mirevan/DependencyGraph/SessionComponent.h>
#include <Mirevan/DependencyGraph/SessionCoordinatorComponent.h>
#include <Mirevan/GeneralEntities/Onboarding/OnboardingCoordinator.h>
#include <Mirevan/GeneralEntities/Onboarding/OnboardingPlaceholderSteps.h>
#include <Mirevan/GeneralEntities/Onboarding/OnboardingStepsOrderFactory.h>
#include <Mirevan/Model/Entities/QZBotEntity.h>
#include <Mirevan/Model/Entities/QZUserProfileEntity.h>
#include <Mirevan/Services/Chat/QZBotOperationsService.h>
#include <Mirevan/Services/RemoteConfig/FeatureAvailabilityService.h>

#include <Analytics/AttributionService.h>
#include <Runtime/DispatchQueue.h>

namespace mirevan {

namespace {

platform::Task<void> onboardingWithoutBot() {
    co_return;
}

}  // namespace

OnboardingComponent::OnboardingComponent(std::shared_ptr<SessionCoordinatorComponent> parent,
                                         OnboardingDependency dependency)
    : Component(*parent, "OnboardingComponent"), parent_(std::move(parent)), dependency_(dependency) {}

std::shared_ptr<OnboardingCoordinator> OnboardingComponent::makeOnboardingCoordinator() {
    auto* app = dependency_.appComponent;
    auto* session = dependency_.sessionComponent;
    auto features = app->featureAvailabilityService();
    OnboardingStepsOrderFactory order({
        .currentPronoun = []() -> std::optional<QZPronoun> {
            const auto profile = QZUserProfileEntity::myProfile();
            if (!profile) return std::nullopt;
            return static_cast<QZPronoun>(profile->pronoun);
        },
        .isFeatureAvailable =
            [features](AppFeature feature) { return features && features->isAvailable(feature); },
        .trackingStatus = [] { return platform::services::TrackingAuthorization::shared().status(); },
    });
    std::weak_ptr<AttributionService> attribution = app->attributionService();
    auto steps = std::make_shared<OnboardingPlaceholderSteps>([attribution](std::function<void()> answered) {
        auto service = attribution.lock();
        if (!service) {
            answered();
            return;
        }
        // Denied or allowed, the flow goes on.
        service->requestTrackingAuthorization([answered = std::move(answered)](bool) { answered(); });
    });
    std::weak_ptr<QZBotOperationsService> bots = session->botOperationService();
    return std::make_shared<OnboardingCoordinator>(OnboardingCoordinator::Dependencies{
        .makeStepsOrder = [order] { return order.makeStepsOrder(); },
        .contextStore = std::make_shared<OnboardingContextStore>(session->personalDefaultsStorage()),
        .stepsFactory = std::move(steps),
        .updateBot = [bots](OnboardingContext context) -> platform::Task<void> {
            auto service = bots.lock();
            if (!service) return onboardingWithoutBot();
            return service->updateBot([context](QZBotEntity& bot) {
                bool changed = false;
                if (context.name) {
                    bot.name = *context.name;
                    changed = true;
                }
                if (context.gender) {
                    bot.gender = static_cast<std::int64_t>(*context.gender);
                    changed = true;
                }
                return changed;
            });
        },
        .trackAvatarScreen = {},
        .botUpdateTimeLimit = 30,
    });
}

}  // namespace mirevan

#pragma once

#include <Mirevan/GeneralEntities/Onboarding/OnboardingStepScreen.h>

#include <functional>

namespace mirevan {

// Step screens for steps whose own screens are not built yet: a Continue button that finishes
// the step. The tracking step asks for tracking first (its answer does not stop the flow).
class OnboardingPlaceholderSteps final : public OnboardingCoordinatorElementsFactory {
public:
    // Asks for app tracking and calls back once answered, on the main thread.
    using RequestTracking = std::function<void(std::function<void()> answered)>;

    explicit OnboardingPlaceholderSteps(RequestTracking requestTracking);

    std::shared_ptr<OnboardingStepScreen> makeScreen(
        OnboardingStepID step, std::weak_ptr<OnboardingCoordinator> coordinator) override;

private:
    RequestTracking requestTracking_;
};

}  // namespace mirevan

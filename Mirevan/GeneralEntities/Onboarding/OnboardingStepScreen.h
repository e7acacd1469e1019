#pragma once

#include <Mirevan/GeneralEntities/Onboarding/OnboardingStepID.h>

#include <UI/AnyView.h>

namespace mirevan {

// The screen of one onboarding step, as the coordinator stacks it; its identity is the object's.
class OnboardingStepScreen {
public:
    explicit OnboardingStepScreen(OnboardingStepID step) : step_(step) {}
    virtual ~OnboardingStepScreen() = default;

    OnboardingStepID step() const { return step_; }
    virtual platform::ui::AnyView view() = 0;

private:
    OnboardingStepID step_;
};

class OnboardingCoordinator;

// Builds the screen of a step and wires its completion to the coordinator (held weakly).
class OnboardingCoordinatorElementsFactory {
public:
    virtual ~OnboardingCoordinatorElementsFactory() = default;
    virtual std::shared_ptr<OnboardingStepScreen> makeScreen(
        OnboardingStepID step, std::weak_ptr<OnboardingCoordinator> coordinator) = 0;
};

}  // namespace mirevan

#pragma once

#include <Mirevan/DependencyGraph/Component.h>

#include <memory>

namespace mirevan {

class AppComponent;
class OnboardingCoordinator;
class SessionComponent;
class SessionCoordinatorComponent;

struct OnboardingDependency {
    AppComponent* appComponent;
    SessionComponent* sessionComponent;
};

// One onboarding run of the session's user: its step order (the user's pronoun, the session's
// flags, the tracking status), its context in the user's personal defaults, its step screens and
// the bot it writes to.
class OnboardingComponent final : public Component {
public:
    OnboardingComponent(std::shared_ptr<SessionCoordinatorComponent> parent, OnboardingDependency dependency);

    std::shared_ptr<OnboardingCoordinator> makeOnboardingCoordinator();

private:
    std::shared_ptr<SessionCoordinatorComponent> parent_;
    OnboardingDependency dependency_;
};

}  // namespace mirevan

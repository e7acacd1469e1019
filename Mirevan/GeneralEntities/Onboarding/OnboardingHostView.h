#pragma once

#include <Mirevan/GeneralEntities/Onboarding/OnboardingCoordinator.h>

#include <UI/AnyView.h>
#include <UI/StateObject.h>

namespace mirevan {

// The onboarding flow on screen: the top step's screen with the flow's toast over it. Its first
// appearance starts the coordinator.
struct OnboardingHostView {
    platform::ui::ObservedObject<OnboardingCoordinator> coordinator;
    platform::ui::AnyView body() const;
};

}  // namespace mirevan

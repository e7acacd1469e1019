#include <Mirevan/GeneralEntities/Onboarding/OnboardingCoordinator.h>

#include <Runtime/Guard.h>
#include <UI/Button.h>
#include <UI/Modifiers.h>
#include <UI/Stacks.h>
#include <UI/Text.h>

namespace mirevan {

void OnboardingCoordinator::finish() {
    if (output_.onFinish) output_.onFinish();
}

void OnboardingCoordinator::cancel() {
    if (output_.onCancel) output_.onCancel();
}

platform::ui::AnyView OnboardingCoordinator::view() {
    using namespace platform::ui;
    return VStack({Text("Welcome"),
                   Button("Continue", platform::guard(weak_from_this(), &OnboardingCoordinator::finish)) |
                       accessibilityIdentifier("OnboardingContinue")}) |
           accessibilityIdentifier("Onboarding");
}

}  // namespace mirevan

#include <Mirevan/GeneralEntities/Onboarding/OnboardingPlaceholderSteps.h>

#include <Mirevan/GeneralEntities/Onboarding/OnboardingCoordinator.h>

#include <CommonAssets/L10n.h>

#include <UI/Button.h>
#include <UI/Modifiers.h>
#include <UI/Stacks.h>

namespace mirevan {

namespace {

class OnboardingPendingScreen final : public OnboardingStepScreen {
public:
    OnboardingPendingScreen(OnboardingStepID step, std::function<void()> onContinue)
        : OnboardingStepScreen(step), onContinue_(std::move(onContinue)) {}

    platform::ui::AnyView view() override {
        using namespace platform::ui;
        return VStack({AnyView(Spacer()), Button(L10n::current().ageGateDateContinueButton(), onContinue_) |
                                              accessibilityIdentifier("OnboardingContinue")}) |
               accessibilityIdentifier(std::string("OnboardingStep-") +
                                       std::string(platform::rawValue(step())));
    }

private:
    std::function<void()> onContinue_;
};

}  // namespace

OnboardingPlaceholderSteps::OnboardingPlaceholderSteps(RequestTracking requestTracking)
    : requestTracking_(std::move(requestTracking)) {}

std::shared_ptr<OnboardingStepScreen> OnboardingPlaceholderSteps::makeScreen(
    OnboardingStepID step, std::weak_ptr<OnboardingCoordinator> coordinator) {
    auto finish = [coordinator, step] {
        if (auto owner = coordinator.lock()) owner->stepFinished(step);
    };
    if (step == OnboardingStepID::appTracking && requestTracking_) {
        return std::make_shared<OnboardingPendingScreen>(
            step, [request = requestTracking_, finish] { request(finish); });
    }
    return std::make_shared<OnboardingPendingScreen>(step, finish);
}

}  // namespace mirevan

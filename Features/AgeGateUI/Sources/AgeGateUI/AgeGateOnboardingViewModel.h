#pragma once

#include <AgeGateUI/AgeGateViewModel.h>

#include <functional>

namespace mirevan {

// The age-gate step of onboarding: it starts working when first shown, asks for a date of birth on
// the onboarding background, and finishes the step once a save confirms the age.
class AgeGateOnboardingViewModel final : public AgeGateViewModel {
public:
    struct Output {
        std::function<void()> onFinish;
    };

    explicit AgeGateOnboardingViewModel(std::shared_ptr<AgeGateInteracting> interactor);

    std::optional<Output> output;

    // Binds once; a later appearance of the same screen binds nothing more.
    void start() override;

private:
    void handle(const AgeGateStatus& status, bool afterUpdate) override;
    void didSaveBirthday(const std::optional<AgeGateStatus>& status) override;
    void showBirthdayPicker();
    BirthdayViewState pickerState();
};

}  // namespace mirevan

#include <AgeGateUI/AgeGateOnboardingViewModel.h>

#include <Analytics/Analytics.h>
#include <CommonAssets/L10n.h>

#include <Runtime/Guard.h>

namespace mirevan {

AgeGateOnboardingViewModel::AgeGateOnboardingViewModel(std::shared_ptr<AgeGateInteracting> interactor)
    : AgeGateViewModel(std::move(interactor)) {
    showContentLoader = true;
}

void AgeGateOnboardingViewModel::start() {
    if (bound_) return;
    bound_ = true;
    bindRefreshOnActivation();
    bindStatus();
}

BirthdayViewState AgeGateOnboardingViewModel::pickerState() {
    return {.isBlurredBackground = false,
            .finishTitle = L10n::current().ageGateDateContinueButton(),
            .isUpdating = false,
            .onFinish = platform::guard(weak_from_this(), [](AgeGateViewModel& self, platform::Date date) {
                static_cast<AgeGateOnboardingViewModel&>(self).updateBirthday(date);
            })};
}

void AgeGateOnboardingViewModel::handle(const AgeGateStatus& status, bool afterUpdate) {
    setBlockStatus(status);
    showContentLoader = false;
    if (const auto* locked = std::get_if<AgeGateStatus::Locked>(&status.value)) {
        Analytics::track(AgeGateAnalytics::youngsterError(AgeGateAnalytics::Cause::onboarding, locked->age));
        dateViewState = pickerState();
        alertVM = makeBlockAlert();
    } else if (status.isRequestAge() && afterUpdate) {
        Analytics::track(AgeGateAnalytics::setDobPopupShown());
        alertVM = makeUnderAgeAlert(
            platform::guard(weak_from_this(), &AgeGateOnboardingViewModel::showBirthdayPicker));
    } else {
        Analytics::track(AgeGateAnalytics::screenOpened(AgeGateAnalytics::Source::onboarding));
        dateViewState = pickerState();
        alertVM = nullptr;
    }
}

void AgeGateOnboardingViewModel::showBirthdayPicker() {
    alertVM = nullptr;
    Analytics::track(AgeGateAnalytics::screenOpened(AgeGateAnalytics::Source::onboarding));
    dateViewState = pickerState();
}

void AgeGateOnboardingViewModel::didSaveBirthday(const std::optional<AgeGateStatus>& status) {
    if (!status) return;
    if (status->isRequestAge()) {
        handle(*status, true);
    } else if (status->isSuccess() && output && output->onFinish) {
        output->onFinish();
    }
}

}  // namespace mirevan

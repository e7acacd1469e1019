#include <AgeGateUI/AgeGateMainSceneViewModel.h>

#include <Analytics/Analytics.h>
#include <CommonAssets/AppURLs.h>
#include <CommonAssets/L10n.h>

#include <Runtime/Guard.h>

namespace mirevan {

std::shared_ptr<AgeGateMainSceneViewModel> AgeGateMainSceneViewModel::make(
    std::shared_ptr<AgeGateInteracting> interactor) {
    auto viewModel = std::make_shared<AgeGateMainSceneViewModel>(std::move(interactor));
    viewModel->bindRefreshOnActivation();
    viewModel->bindStatus();
    return viewModel;
}

AgeGateMainSceneViewModel::AgeGateMainSceneViewModel(std::shared_ptr<AgeGateInteracting> interactor)
    : AgeGateViewModel(std::move(interactor)) {}

platform::AnyPublisher<bool> AgeGateMainSceneViewModel::isShowingPublisher() const {
    return isShowing_;
}

void AgeGateMainSceneViewModel::handle(const AgeGateStatus& status, bool afterUpdate) {
    setBlockStatus(status);
    isShowing_.send(status.isLocked() || status.isRequestAge());
    if (const auto* locked = std::get_if<AgeGateStatus::Locked>(&status.value)) {
        Analytics::track(AgeGateAnalytics::youngsterError(AgeGateAnalytics::Cause::chat, locked->age));
        alertVM = makeBlockAlert();
    } else if (status.isRequestAge()) {
        Analytics::track(AgeGateAnalytics::setDobPopupShown());
        alertVM = afterUpdate ? makeUnderAgeAlert(platform::guard(
                                    weak_from_this(), &AgeGateMainSceneViewModel::showBirthdayPicker))
                              : makeConfirmAgeAlert();
    } else {
        dateViewState = std::nullopt;
        alertVM = nullptr;
    }
}

AlertPtr AgeGateMainSceneViewModel::makeConfirmAgeAlert() {
    const auto& texts = L10n::current();
    return std::make_shared<AlertVM>(
        texts.ageGateConfirmAlertTitle(), texts.ageGateConfirmAlertSubtitle(), HapticEvent::error(),
        std::vector<AlertVM::Action>{
            {AlertVM::ActionStyle::cancel, texts.ageGateBlockTermsButton(),
             platform::guard(weak_from_this(),
                             [](AgeGateViewModel& self) {
                                 static_cast<AgeGateMainSceneViewModel&>(self).openURL(AppURLs::terms());
                             })},
            {AlertVM::ActionStyle::primary, texts.ageGateBlockAddBirthdateButton(),
             platform::guard(weak_from_this(), &AgeGateMainSceneViewModel::showBirthdayPicker)}});
}

void AgeGateMainSceneViewModel::showBirthdayPicker() {
    alertVM = nullptr;
    Analytics::track(AgeGateAnalytics::screenOpened(AgeGateAnalytics::Source::mainScene));
    dateViewState = BirthdayViewState{
        .isBlurredBackground = true,
        .finishTitle = L10n::current().ageGateDateUpdateButton(),
        .isUpdating = false,
        .onFinish = platform::guard(weak_from_this(), [](AgeGateViewModel& self, platform::Date date) {
            static_cast<AgeGateMainSceneViewModel&>(self).updateBirthday(date);
        })};
}

void AgeGateMainSceneViewModel::didSaveBirthday(const std::optional<AgeGateStatus>& status) {
    // Other results arrive through the status stream.
    if (status && status->isRequestAge()) handle(*status, true);
}

}  // namespace mirevan

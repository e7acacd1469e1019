#include <Mirevan/GeneralEntities/Auth/CredsFailureDisplay.h>
#include <Mirevan/GeneralEntities/Auth/ResetPasswordViewModel.h>

#include <Analytics/Analytics.h>
#include <Runtime/Actor.h>
#include <Runtime/Sleep.h>

namespace mirevan {

ResetPasswordViewModel::ResetPasswordViewModel(std::shared_ptr<AuthInteracting> interactor)
    : interactor_(std::move(interactor)) {}

bool ResetPasswordViewModel::isSubmitEnabled() const {
    return !trimmedCredential(credsVM.value().email.input).empty();
}

void ResetPasswordViewModel::analyticsScreenOpened() {
    if (std::exchange(screenOpenedReported_, true)) return;
    Analytics::track("Reset password screen opened");
}

platform::Task<void> ResetPasswordViewModel::submit() {
    co_await platform::MainActor::isolated();
    const std::string email = credsVM.value().creds().email;
    std::exception_ptr failure;
    try {
        auto recovering = interactor_->recoverPassword(email);
        const std::string recoveryText = co_await std::move(recovering);
        messageToast =
            std::make_shared<ToastViewModel>(recoveryText, ToastPosition::bottom, ToastDuration::temporary(3),
                                             true, HapticEvent::warning(), [] {});
        auto waiting = platform::sleep(kFinishDelay);
        co_await std::move(waiting);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        showCredsFailure(failure, credsVM, errorToast);
        co_return;
    }
    // The password goes back exactly as typed on the sign-in screen.
    if (output && output->onFinish) output->onFinish(credsVM.value().creds());
}

}  // namespace mirevan

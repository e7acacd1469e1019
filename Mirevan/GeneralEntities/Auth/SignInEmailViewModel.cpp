#include <Mirevan/GeneralEntities/Auth/CredsFailureDisplay.h>
#include <Mirevan/GeneralEntities/Auth/SignInEmailViewModel.h>

#include <Analytics/Analytics.h>
#include <Runtime/Actor.h>

namespace mirevan {

SignInEmailViewModel::SignInEmailViewModel(std::shared_ptr<AuthInteracting> interactor)
    : interactor_(std::move(interactor)) {}

void SignInEmailViewModel::analyticsScreenOpened() {
    if (std::exchange(screenOpenedReported_, true)) return;
    Analytics::track("Sign-in screen opened");
}

platform::Task<void> SignInEmailViewModel::submit() {
    co_await platform::MainActor::isolated();
    auto provider = std::make_shared<EmailAuthProvider>(credsVM.value().creds());
    std::optional<UserAuthenticationData> authData;
    std::exception_ptr failure;
    try {
        auto signingIn = interactor_->signIn(provider);
        authData = co_await std::move(signingIn);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        showCredsFailure(failure, credsVM, errorToast);
        co_return;
    }
    if (output && output->onFinish) {
        auto finishing = output->onFinish(*authData);
        co_await std::move(finishing);
    }
}

void SignInEmailViewModel::showResetPassword() {
    if (output && output->onResetPassword) output->onResetPassword(credsVM.value().creds());
}

void SignInEmailViewModel::showSignUp() {
    if (output && output->onSignUp) output->onSignUp(credsVM.value().creds());
}

}  // namespace mirevan

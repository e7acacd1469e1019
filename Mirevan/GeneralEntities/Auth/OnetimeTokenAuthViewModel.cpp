#include <Mirevan/GeneralEntities/Auth/OnetimeTokenAuthViewModel.h>

#include <Mirevan/Services/Application/Localized.h>

#include <Runtime/Actor.h>
#include <Runtime/DispatchQueue.h>
#include <Runtime/Guard.h>

namespace mirevan {

OnetimeTokenAuthViewModel::OnetimeTokenAuthViewModel(std::shared_ptr<AuthInteracting> interactor,
                                                     std::shared_ptr<SignInProviding> authProvider)
    : interactor_(std::move(interactor)), authProvider_(std::move(authProvider)) {}

platform::Task<void> OnetimeTokenAuthViewModel::signIn() {
    co_await platform::MainActor::isolated();
    std::optional<UserAuthenticationData> authData;
    std::exception_ptr failure;
    try {
        auto signingIn = interactor_->signIn(authProvider_);
        authData = co_await std::move(signingIn);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        showFailure(failure);
        co_return;
    }
    if (output && output->onFinish) {
        auto finishing = output->onFinish(*authData);
        co_await std::move(finishing);
    }
}

void OnetimeTokenAuthViewModel::showFailure(std::exception_ptr error) {
    const std::weak_ptr<OnetimeTokenAuthViewModel> weak = weak_from_this();
    alertVM = std::make_shared<AlertVM>(
        localized("something_went_wrong"), localized("onboarding_sign_up_single_use_token_error_description"),
        HapticEvent::error(),
        std::vector<AlertVM::Action>{
            {AlertVM::ActionStyle::primary,
             localized("onboarding_sign_up_single_use_token_error_try_again_action"),
             platform::guard(weak, &OnetimeTokenAuthViewModel::retry)},
            {AlertVM::ActionStyle::cancel,
             localized("onboarding_sign_up_single_use_token_error_use_email_action"),
             platform::guard(weak, [error](OnetimeTokenAuthViewModel& self) { self.cancel(error); })}});
}

void OnetimeTokenAuthViewModel::retry() {
    signInAgain(shared_from_this()).detach(platform::DispatchQueue::main());
}

platform::Task<void> OnetimeTokenAuthViewModel::signInAgain(
    std::shared_ptr<OnetimeTokenAuthViewModel> model) {
    co_await platform::MainActor::isolated();
    model->alertVM = nullptr;
    auto again = model->signIn();
    co_await std::move(again);
}

void OnetimeTokenAuthViewModel::cancel(std::exception_ptr error) {
    if (output && output->onCancel) output->onCancel(error);
}

}  // namespace mirevan

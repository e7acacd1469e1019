#include <Mirevan/GeneralEntities/Auth/CredsFailureDisplay.h>
#include <Mirevan/GeneralEntities/Auth/SignUpEmailViewModel.h>

#include <Analytics/Analytics.h>
#include <Runtime/Actor.h>

namespace mirevan {

SignUpEmailViewModel::SignUpEmailViewModel(std::shared_ptr<UserCredsValidating> credsValidator)
    : credsValidator_(std::move(credsValidator)) {}

EmailAuthCredsVM SignUpEmailViewModel::newPasswordFields() {
    EmailAuthCredsVM fields;
    fields.password = UserCredsFieldVM(DesignSystem::Components::TextFieldType::newPassword);
    return fields;
}

void SignUpEmailViewModel::analyticsScreenOpened() {
    if (std::exchange(screenOpenedReported_, true)) return;
    Analytics::track("Sign-up screen opened");
}

platform::Task<void> SignUpEmailViewModel::submit() {
    co_await platform::MainActor::isolated();
    const EmailAuthCreds creds = credsVM.value().creds();
    std::exception_ptr failure;
    try {
        auto checking = credsValidator_->validate(
            {{UserCredsType::email, creds.email}, {UserCredsType::password, creds.password}});
        co_await std::move(checking);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        showCredsFailure(failure, credsVM, errorToast);
        co_return;
    }
    if (output && output->onFinish) output->onFinish(creds);
}

void SignUpEmailViewModel::showSignIn() {
    if (output && output->onSignIn) output->onSignIn(credsVM.value().creds());
}

}  // namespace mirevan

#include <Mirevan/GeneralEntities/Auth/ExternalSignUpProvider.h>
#include <Mirevan/GeneralEntities/Auth/Steps/OAuth/ExternalAuthError.h>
#include <Mirevan/GeneralEntities/Auth/Steps/OAuth/ExternalAuthViewModel.h>

#include <Runtime/Actor.h>

namespace mirevan {

ExternalAuthViewModel::ExternalAuthViewModel(std::shared_ptr<AuthInteracting> interactor,
                                             std::shared_ptr<ExternalAuthProviding> authProvider)
    : interactor_(std::move(interactor)), authProvider_(std::move(authProvider)) {}

platform::Task<void> ExternalAuthViewModel::authenticate() {
    co_await platform::MainActor::isolated();
    std::optional<UserAuthenticationData> authData;
    std::exception_ptr failure;
    try {
        auto signingIn = interactor_->signIn(authProvider_);
        authData = co_await std::move(signingIn);
    } catch (...) {
        failure = std::current_exception();
    }
    std::optional<ExternalAuthError> external;
    if (failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const ExternalAuthError& error) {
            external = error;
        } catch (...) {
        }
    }
    if (!output) co_return;
    if (!failure || (external && external->kind == ExternalAuthError::Kind::cancelled)) {
        if (!output->onFinish) co_return;
        auto finishing = output->onFinish(authData);
        co_await std::move(finishing);
    } else if (external && external->kind == ExternalAuthError::Kind::signUpRequired) {
        if (output->onNeedSignUp)
            output->onNeedSignUp(
                std::make_shared<ExternalSignUpProvider>(authProvider_->type(), external->firebaseToken));
    } else if (output->onFailed) {
        output->onFailed(failure);
    }
}

}  // namespace mirevan

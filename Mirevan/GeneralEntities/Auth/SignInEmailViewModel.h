#pragma once

#include <Mirevan/GeneralEntities/Auth/AuthOperationsService.h>
#include <Mirevan/GeneralEntities/Auth/UserCredsFieldVM.h>

#include <MirevanUIKit/Toast.h>
#include <Reactive/ObservableObject.h>
#include <Reactive/Published.h>

#include <functional>
#include <memory>
#include <optional>

namespace mirevan {

// The e-mail sign-in screen's model. Main thread.
class SignInEmailViewModel final : public platform::ObservableObject {
public:
    struct Output {
        std::function<platform::Task<void>(UserAuthenticationData)> onFinish;
        std::function<void(EmailAuthCreds)> onResetPassword;
        std::function<void(EmailAuthCreds)> onSignUp;
    };

    explicit SignInEmailViewModel(std::shared_ptr<AuthInteracting> interactor);

    platform::Published<std::shared_ptr<ToastViewModel>> errorToast{this, nullptr};
    platform::Published<EmailAuthCredsVM> credsVM{this, EmailAuthCredsVM{}};
    std::optional<Output> output;

    // Reports "Sign-in screen opened" the first time only.
    void analyticsScreenOpened();
    // Signs in with the fields' credentials; a failure shows under the fields or as a toast.
    platform::Task<void> submit();
    void showResetPassword();
    void showSignUp();

private:
    std::shared_ptr<AuthInteracting> interactor_;
    bool screenOpenedReported_ = false;
};

}  // namespace mirevan

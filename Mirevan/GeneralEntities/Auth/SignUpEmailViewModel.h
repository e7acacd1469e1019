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

// The e-mail sign-up screen's model: it has the backend check the e-mail and password, then hands
// them on; the account is made after the sign-up steps. Main thread.
class SignUpEmailViewModel final : public platform::ObservableObject {
public:
    struct Output {
        std::function<void(EmailAuthCreds)> onFinish;
        std::function<void(EmailAuthCreds)> onSignIn;
    };

    explicit SignUpEmailViewModel(std::shared_ptr<UserCredsValidating> credsValidator);

    platform::Published<std::shared_ptr<ToastViewModel>> errorToast{this, nullptr};
    platform::Published<EmailAuthCredsVM> credsVM{this, newPasswordFields()};
    std::optional<Output> output;

    // Reports "Sign-up screen opened" the first time only.
    void analyticsScreenOpened();
    platform::Task<void> submit();
    void showSignIn();

private:
    static EmailAuthCredsVM newPasswordFields();

    std::shared_ptr<UserCredsValidating> credsValidator_;
    bool screenOpenedReported_ = false;
};

}  // namespace mirevan

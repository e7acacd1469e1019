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

// The password reset screen's model: asks for the recovery mail, shows the backend's text at the
// bottom and hands the credentials back 0.2 s later. Main thread.
class ResetPasswordViewModel final : public platform::ObservableObject {
public:
    static constexpr double kFinishDelay = 0.2;

    struct Output {
        std::function<void(EmailAuthCreds)> onFinish;
    };

    explicit ResetPasswordViewModel(std::shared_ptr<AuthInteracting> interactor);

    platform::Published<EmailAuthCredsVM> credsVM{this, EmailAuthCredsVM{}};
    platform::Published<std::shared_ptr<ToastViewModel>> errorToast{this, nullptr};
    platform::Published<std::shared_ptr<ToastViewModel>> messageToast{this, nullptr};
    std::optional<Output> output;

    // The trimmed e-mail is not empty.
    bool isSubmitEnabled() const;
    // Reports "Reset password screen opened" the first time only.
    void analyticsScreenOpened();
    platform::Task<void> submit();

private:
    std::shared_ptr<AuthInteracting> interactor_;
    bool screenOpenedReported_ = false;
};

}  // namespace mirevan

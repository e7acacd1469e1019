#pragma once

#include <Mirevan/GeneralEntities/Auth/AuthOperationsService.h>

#include <MirevanUIKit/Toast.h>
#include <Reactive/ObservableObject.h>
#include <Reactive/Published.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace mirevan {

// The sign-up step that asks for the user's name; the backend's account check judges it. Main thread.
class UserNameSetupViewModel final : public platform::ObservableObject {
public:
    struct Output {
        std::function<platform::Task<void>(std::string)> onContinue;
        std::function<void(const UserCredsError&)> onValidationError;
    };

    UserNameSetupViewModel(std::shared_ptr<UserCredsValidating> inputValidator,
                           std::optional<std::string> userName = std::nullopt);

    // As typed: never trimmed.
    platform::Published<std::string> userName;
    platform::Published<std::shared_ptr<ToastViewModel>> errorToast{this, nullptr};
    // The backend's reason for refusing the name; only a later refusal replaces it.
    platform::Published<std::optional<std::string>> validationError{this, std::nullopt};
    std::optional<Output> output;

    // Checks the name and moves on; every failure ends under the field or in a toast.
    platform::Task<void> submit();

private:
    std::shared_ptr<UserCredsValidating> inputValidator_;
};

}  // namespace mirevan

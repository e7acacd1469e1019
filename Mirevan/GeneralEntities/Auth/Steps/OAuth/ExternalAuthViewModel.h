#pragma once

#include <Mirevan/GeneralEntities/Auth/AuthOperationsService.h>
#include <Mirevan/GeneralEntities/Auth/Steps/OAuth/ExternalAuthProviding.h>

#include <Reactive/ObservableObject.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace mirevan {

// One Apple or Google sign-in, sorted into three ends: signed in (or cancelled, with no data), a new
// account needed, or failed. Nothing is shown by the model itself. Main thread.
class ExternalAuthViewModel final : public platform::ObservableObject {
public:
    struct Output {
        std::function<platform::Task<void>(std::optional<UserAuthenticationData>)> onFinish;
        std::function<void(std::shared_ptr<SignUpProviding>)> onNeedSignUp;
        std::function<void(std::exception_ptr)> onFailed;
    };

    ExternalAuthViewModel(std::shared_ptr<AuthInteracting> interactor,
                          std::shared_ptr<ExternalAuthProviding> authProvider);

    std::optional<Output> output;
    const std::shared_ptr<ExternalAuthProviding>& authProvider() const { return authProvider_; }

    platform::Task<void> authenticate();

private:
    std::shared_ptr<AuthInteracting> interactor_;
    std::shared_ptr<ExternalAuthProviding> authProvider_;
};

}  // namespace mirevan

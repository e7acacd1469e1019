#pragma once

#include <Mirevan/GeneralEntities/Auth/AuthOperationsService.h>

#include <MirevanUIKit/Alert.h>
#include <Reactive/ObservableObject.h>
#include <Reactive/Published.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace mirevan {

// Signs in with the token of a sign-in link; a failure offers "Try again" and "Log in with email".
// Held by a shared_ptr (its alert's actions hold it weakly). Main thread.
class OnetimeTokenAuthViewModel final : public platform::ObservableObject,
                                        public std::enable_shared_from_this<OnetimeTokenAuthViewModel> {
public:
    struct Output {
        std::function<platform::Task<void>(UserAuthenticationData)> onFinish;
        std::function<void(std::exception_ptr)> onCancel;
    };

    OnetimeTokenAuthViewModel(std::shared_ptr<AuthInteracting> interactor,
                              std::shared_ptr<SignInProviding> authProvider);

    std::optional<Output> output;
    platform::Published<AlertPtr> alertVM{this, nullptr};

    platform::Task<void> signIn();

private:
    void showFailure(std::exception_ptr error);
    void retry();
    // A task of its own that holds the model until the second attempt ends.
    static platform::Task<void> signInAgain(std::shared_ptr<OnetimeTokenAuthViewModel> model);
    void cancel(std::exception_ptr error);

    std::shared_ptr<AuthInteracting> interactor_;
    std::shared_ptr<SignInProviding> authProvider_;
};

}  // namespace mirevan

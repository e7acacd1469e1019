#pragma once

#include <Mirevan/GeneralEntities/Auth/AuthOperationsService.h>
#include <Mirevan/GeneralEntities/Auth/OnetimeTokenAuthViewModel.h>
#include <Mirevan/GeneralEntities/Auth/ResetPasswordViewModel.h>
#include <Mirevan/GeneralEntities/Auth/SignInEmailViewModel.h>
#include <Mirevan/GeneralEntities/Auth/SignUpCoordinator.h>
#include <Mirevan/GeneralEntities/Auth/SignUpEmailViewModel.h>
#include <Mirevan/GeneralEntities/Auth/Steps/OAuth/ExternalAuthViewModel.h>
#include <Mirevan/GeneralEntities/Auth/WelcomeViewModel.h>
#include <Mirevan/GeneralEntities/Flows/FlowCoordinators.h>

#include <MirevanUIKit/NavigationStackView.h>
#include <MirevanUIKit/Toast.h>
#include <Reactive/Published.h>

#include <cstdint>
#include <memory>
#include <string>
#include <variant>

namespace platform::services {
class IdentityApp;
}

namespace mirevan {

class AppWindowsManager;

// One screen of the signed-out stack; its identity is its model's.
struct AuthScreen {
    std::variant<std::shared_ptr<WelcomeViewModel>, std::shared_ptr<ResetPasswordViewModel>,
                 std::shared_ptr<SignInEmailViewModel>, std::shared_ptr<SignUpEmailViewModel>,
                 std::shared_ptr<SignUpCoordinator>>
        model;
    std::string id;

    template <class Model>
    explicit AuthScreen(std::shared_ptr<Model> screenModel)
        : model(screenModel),
          id("authScreen." + std::to_string(reinterpret_cast<std::uintptr_t>(screenModel.get()))) {}
};

// What the auth flow obtains from its component.
class AuthCoordinatorElementsFactory : public SignUpCoordinatorElementsFactory {
public:
    virtual std::shared_ptr<WelcomeViewModel> makeWelcomeViewModel() = 0;
    virtual std::shared_ptr<AuthInteracting> authInteractor() = 0;
    virtual std::shared_ptr<AppWindowsManager> appWindowsManager() = 0;
    // The identity-service app instance "auth"; none when it is not configured.
    virtual std::shared_ptr<platform::services::IdentityApp> authIdentityApp() = 0;
};

// Everything a signed-out user sees: the stack of auth screens, the Apple/Google and one-time-token
// overlays and an error toast. It ends by reporting the new user's id and how they came in; the
// credentials are already stored by then. Held by a shared_ptr (every callback it installs holds it
// weakly). Main thread.
class AuthCoordinator final : public MutableNavigationStackCoordinating<AuthScreen>,
                              public AuthCoordinating,
                              public std::enable_shared_from_this<AuthCoordinator> {
public:
    using Screen = AuthScreen;

    explicit AuthCoordinator(std::shared_ptr<AuthCoordinatorElementsFactory> elementsFactory);

    platform::Published<std::shared_ptr<ExternalAuthViewModel>> externalAuth{this, nullptr};
    platform::Published<std::shared_ptr<OnetimeTokenAuthViewModel>> onetimeTokenAuth{this, nullptr};
    platform::Published<std::shared_ptr<ToastViewModel>> errorToast{this, nullptr};

    // Removes the top screen; its model goes on the main queue's next turn.
    void pop() override;
    // Pushes the welcome screen (on every call).
    void start();
    void showOnetimeTokenAuth(const std::string& token);

    void setOutput(Output output) override { output_ = std::move(output); }
    void signInWithOnetimeToken(const std::string& token) override { showOnetimeTokenAuth(token); }
    platform::ui::AnyView view() override;

private:
    void continueWithExternal(std::shared_ptr<ExternalAuthProviding> provider);
    platform::Task<void> externalAuthFinished(std::optional<UserAuthenticationData> data);
    void externalAuthNeedsSignUp(std::shared_ptr<SignUpProviding> provider);
    void externalAuthFailed(std::exception_ptr error);
    void showSignUpSteps(std::shared_ptr<SignUpProviding> provider);
    void showEmailSignUp(const EmailAuthCreds& creds);
    void showEmailSignIn(const EmailAuthCreds& creds);
    void showResetPassword(const EmailAuthCreds& creds, std::weak_ptr<SignInEmailViewModel> signIn);
    platform::Task<void> onetimeTokenFinished(UserAuthenticationData data);
    void onetimeTokenCancelled(std::exception_ptr error);
    platform::Task<void> report(UserAuthenticationData data, UserAuthInfo::Source source);

    std::shared_ptr<AuthCoordinatorElementsFactory> elementsFactory_;
    std::shared_ptr<AuthInteracting> interactor_;
    Output output_;
};

}  // namespace mirevan

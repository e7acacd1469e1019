#include <Mirevan/GeneralEntities/Auth/AsyncGuard.h>
#include <Mirevan/GeneralEntities/Auth/AuthCoordinator.h>
#include <Mirevan/GeneralEntities/Auth/AuthCoordinatorView.h>
#include <Mirevan/GeneralEntities/Auth/CredsFailureDisplay.h>
#include <Mirevan/GeneralEntities/Auth/EmailAuthProvider.h>
#include <Mirevan/GeneralEntities/Auth/OnetimeTokenAuthProvider.h>
#include <Mirevan/GeneralEntities/Auth/Steps/OAuth/AppleAuthProvider.h>
#include <Mirevan/GeneralEntities/Auth/Steps/OAuth/GoogleAuthProvider.h>

#include <Runtime/DispatchQueue.h>
#include <Runtime/Guard.h>

namespace mirevan {

namespace {

// Screens and overlays are mostly dropped from inside their own model's callback: the model (and the
// callback running) stays until the main queue's next turn.
void releaseOnNextTurn(std::shared_ptr<const void> object) {
    if (object) platform::DispatchQueue::main()->async([object = std::move(object)] {});
}

template <class Model>
void fillScreenCreds(Model& model, const EmailAuthCreds& creds) {
    auto fields = model.credsVM.value();
    fields.fill(creds);
    model.credsVM = fields;
}

}  // namespace

AuthCoordinator::AuthCoordinator(std::shared_ptr<AuthCoordinatorElementsFactory> elementsFactory)
    : elementsFactory_(std::move(elementsFactory)), interactor_(elementsFactory_->authInteractor()) {}

void AuthCoordinator::start() {
    auto welcome = elementsFactory_->makeWelcomeViewModel();
    const std::weak_ptr<AuthCoordinator> weak = weak_from_this();
    welcome->output = WelcomeViewModel::Output{
        platform::guard(weak,
                        [](AuthCoordinator& self) {
                            self.continueWithExternal(std::make_shared<AppleAuthProvider>(
                                self.elementsFactory_->authIdentityApp()));
                        }),
        platform::guard(weak,
                        [](AuthCoordinator& self) {
                            self.continueWithExternal(std::make_shared<GoogleAuthProvider>(
                                self.elementsFactory_->authIdentityApp(),
                                self.elementsFactory_->appWindowsManager()));
                        }),
        platform::guard(weak, [](AuthCoordinator& self) { self.showEmailSignUp({}); })};
    push(AuthScreen(std::move(welcome)));
}

void AuthCoordinator::continueWithExternal(std::shared_ptr<ExternalAuthProviding> provider) {
    auto model = std::make_shared<ExternalAuthViewModel>(interactor_, std::move(provider));
    const std::weak_ptr<AuthCoordinator> weak = weak_from_this();
    model->output =
        ExternalAuthViewModel::Output{guardAsync<std::optional<UserAuthenticationData>, AuthCoordinator>(
                                          weak, &AuthCoordinator::externalAuthFinished),
                                      platform::guard(weak, &AuthCoordinator::externalAuthNeedsSignUp),
                                      platform::guard(weak, &AuthCoordinator::externalAuthFailed)};
    externalAuth = std::move(model);
}

platform::Task<void> AuthCoordinator::externalAuthFinished(std::optional<UserAuthenticationData> data) {
    // The overlay stays up while the parent switches to the session.
    if (data) {
        auto reporting = report(std::move(*data), UserAuthInfo::Source::signIn);
        co_await std::move(reporting);
    }
    externalAuth = nullptr;
}

void AuthCoordinator::pop() {
    if (stack().empty()) return;
    std::visit([](const auto& model) { releaseOnNextTurn(model); }, stack().back().model);
    MutableNavigationStackCoordinating<AuthScreen>::pop();
}

void AuthCoordinator::externalAuthNeedsSignUp(std::shared_ptr<SignUpProviding> provider) {
    releaseOnNextTurn(externalAuth.value());
    externalAuth = nullptr;
    showSignUpSteps(std::move(provider));
}

void AuthCoordinator::externalAuthFailed(std::exception_ptr error) {
    releaseOnNextTurn(externalAuth.value());
    externalAuth = nullptr;
    errorToast = authErrorToast(error);
}

void AuthCoordinator::showSignUpSteps(std::shared_ptr<SignUpProviding> provider) {
    auto signUp = std::make_shared<SignUpCoordinator>(std::move(provider), interactor_, elementsFactory_);
    signUp->output = SignUpCoordinator::Output{guardAsync<UserAuthenticationData, AuthCoordinator>(
        weak_from_this(), [](AuthCoordinator& self, UserAuthenticationData data) {
            return self.report(std::move(data), UserAuthInfo::Source::signUp);
        })};
    push(AuthScreen(std::move(signUp)));
}

void AuthCoordinator::showEmailSignUp(const EmailAuthCreds& creds) {
    auto validator = elementsFactory_->userCredsValidator();
    auto model = std::make_shared<SignUpEmailViewModel>(validator);
    fillScreenCreds(*model, creds);
    const std::weak_ptr<AuthCoordinator> weak = weak_from_this();
    model->output = SignUpEmailViewModel::Output{
        platform::guard(weak,
                        [](AuthCoordinator& self, EmailAuthCreds entered) {
                            self.showSignUpSteps(std::make_shared<EmailAuthProvider>(std::move(entered)));
                        }),
        platform::guard(weak, [](AuthCoordinator& self, EmailAuthCreds entered) {
            self.pop();
            self.showEmailSignIn(entered);
        })};
    push(AuthScreen(std::move(model)));
}

void AuthCoordinator::showEmailSignIn(const EmailAuthCreds& creds) {
    auto model = std::make_shared<SignInEmailViewModel>(interactor_);
    fillScreenCreds(*model, creds);
    const std::weak_ptr<AuthCoordinator> weak = weak_from_this();
    const std::weak_ptr<SignInEmailViewModel> weakModel = model;
    model->output = SignInEmailViewModel::Output{
        guardAsync<UserAuthenticationData, AuthCoordinator>(
            weak,
            [](AuthCoordinator& self, UserAuthenticationData data) {
                return self.report(std::move(data), UserAuthInfo::Source::signIn);
            }),
        platform::guard(weak,
                        [weakModel](AuthCoordinator& self, EmailAuthCreds entered) {
                            self.showResetPassword(entered, weakModel);
                        }),
        platform::guard(weak, [](AuthCoordinator& self, EmailAuthCreds entered) {
            self.pop();
            self.showEmailSignUp(entered);
        })};
    push(AuthScreen(std::move(model)));
}

void AuthCoordinator::showResetPassword(const EmailAuthCreds& creds,
                                        std::weak_ptr<SignInEmailViewModel> signIn) {
    auto model = std::make_shared<ResetPasswordViewModel>(interactor_);
    fillScreenCreds(*model, creds);
    // The sign-in screen gets the credentials back even if the flow itself is gone by then.
    model->output = ResetPasswordViewModel::Output{
        [popReset = platform::guard(weak_from_this(), &AuthCoordinator::pop),
         fillSignIn = platform::guard(std::move(signIn), &fillScreenCreds<SignInEmailViewModel>)](
            EmailAuthCreds returned) {
            popReset();
            fillSignIn(returned);
        }};
    push(AuthScreen(std::move(model)));
}

void AuthCoordinator::showOnetimeTokenAuth(const std::string& token) {
    auto provider = std::make_shared<OnetimeTokenAuthProvider>(OnetimeTokenCreds{token});
    auto model = std::make_shared<OnetimeTokenAuthViewModel>(interactor_, std::move(provider));
    const std::weak_ptr<AuthCoordinator> weak = weak_from_this();
    model->output = OnetimeTokenAuthViewModel::Output{
        guardAsync<UserAuthenticationData, AuthCoordinator>(weak, &AuthCoordinator::onetimeTokenFinished),
        platform::guard(weak, &AuthCoordinator::onetimeTokenCancelled)};
    onetimeTokenAuth = std::move(model);
}

platform::Task<void> AuthCoordinator::onetimeTokenFinished(UserAuthenticationData data) {
    onetimeTokenAuth = nullptr;
    // A sign-in link is how a new user arrives from the web: it counts as a sign-up.
    auto reporting = report(std::move(data), UserAuthInfo::Source::signUp);
    co_await std::move(reporting);
}

void AuthCoordinator::onetimeTokenCancelled(std::exception_ptr error) {
    releaseOnNextTurn(onetimeTokenAuth.value());
    onetimeTokenAuth = nullptr;
    if (error) errorToast = authErrorToast(error);
}

platform::ui::AnyView AuthCoordinator::view() {
    return platform::ui::AnyView(AuthCoordinatorView{shared_from_this()});
}

platform::Task<void> AuthCoordinator::report(UserAuthenticationData data, UserAuthInfo::Source source) {
    if (output_.onFinish) output_.onFinish(UserAuthInfo{data.userID.rawValue, source});
    co_return;
}

}  // namespace mirevan

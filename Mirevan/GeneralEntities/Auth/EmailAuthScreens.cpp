#include <Mirevan/GeneralEntities/Auth/AsyncGuard.h>
#include <Mirevan/GeneralEntities/Auth/EmailAuthScreens.h>
#include <Mirevan/GeneralEntities/Auth/UserCredsFormView.h>

#include <Mirevan/Services/Application/Localized.h>

#include <MirevanUIKit/AppTheme.h>
#include <MirevanUIKit/AppearanceModifiers.h>
#include <MirevanUIKit/NavigationBarConfig.h>
#include <MirevanUIKit/Toast.h>
#include <Runtime/Guard.h>
#include <UI/UI.h>

#include <limits>

namespace mirevan {

namespace ui = platform::ui;
namespace gfx = platform::gfx;

namespace {

constexpr double kEmailScreenUnbounded = std::numeric_limits<double>::infinity();

// A binding to one field of a model's credentials.
template <class Model>
ui::Binding<UserCredsFieldVM> emailCredsField(const std::shared_ptr<Model>& model,
                                              UserCredsFieldVM EmailAuthCredsVM::*field) {
    return ui::Binding<UserCredsFieldVM>([model, field] { return model->credsVM.value().*field; },
                                         [model, field](UserCredsFieldVM value) {
                                             auto creds = model->credsVM.value();
                                             creds.*field = std::move(value);
                                             model->credsVM = creds;
                                         });
}

platform::Task<void> runScreenOpened(std::function<void()> action) {
    action();
    co_return;
}

// Reports the screen's "opened" event on its first appearance.
template <class Model>
ui::Modifier reportEmailScreenOpened(const std::weak_ptr<Model>& weak) {
    return onFirstAppear(
        [report = platform::guard(weak, &Model::analyticsScreenOpened)] { return runScreenOpened(report); });
}

ui::Modifier emailScreenTitle(const ui::State<NavigationBarConfig::Item>& title) {
    return navigationBarConfig(false, {*title});
}

ui::AnyView emailLinkButton(const std::string& key, std::function<void()> action,
                            const std::string& identifier) {
    return ui::Button(localized(key), std::move(action)) | ui::buttonStyle(ui::PlainButtonStyle{}) |
           ui::accessibilityIdentifier(identifier);
}

ui::AnyView emailQuestionRow(const std::string& questionKey, const std::string& actionKey,
                             std::function<void()> action, const std::string& identifier) {
    return ui::AnyView(ui::HStack(ui::VerticalAlignment::center, 5,
                                  {ui::Text(localized(questionKey)) | ui::opacity(0.5),
                                   emailLinkButton(actionKey, std::move(action), identifier)})) |
           AppTheme::Typography::text(AppTheme::Typography::panagram14(), gfx::Color::white());
}

}  // namespace

NavigationBarConfig::Item emailScreenTitleItem(const std::string& key) {
    return NavigationBarConfig::Item::title(localized(key));
}

ui::AnyView SignInEmailView::body() const {
    const auto model = viewModel.get();
    const std::weak_ptr<SignInEmailViewModel> weak = model;
    const auto creds = model->credsVM.value();
    auto content =
        ui::AnyView(ui::VStack(
            ui::HorizontalAlignment::center, 40,
            {emailLinkButton("onboarding_sign_in_forgot_your_password",
                             platform::guard(weak, &SignInEmailViewModel::showResetPassword),
                             "signIn.forgotPassword") |
                 AppTheme::Typography::text(AppTheme::Typography::moderat14(), gfx::Color::white()) |
                 ui::padding(ui::Edge::leading, 16) |
                 ui::frame(ui::FlexibleFrame{.maxWidth = kEmailScreenUnbounded,
                                             .alignment = ui::Alignment::leading()}),
             emailQuestionRow("onboarding_sign_in_new_to_mirevan", "onboarding_sign_in_create_account",
                              platform::guard(weak, &SignInEmailViewModel::showSignUp),
                              "signIn.createAccount")})) |
        ui::padding(ui::Edge::top, 16);
    return ui::AnyView(UserCredsFormView(
               {emailCredsField(model, &EmailAuthCredsVM::email),
                emailCredsField(model, &EmailAuthCredsVM::password)},
               localized("onboarding_sign_in_continue"), creds.isFilled(),
               [model] { return runHolding(model, &SignInEmailViewModel::submit); }, std::move(content))) |
           emailScreenTitle(title) | toast(model->errorToast.value()) | reportEmailScreenOpened(weak) |
           ui::accessibilityIdentifier("signInEmailScreen");
}

ui::AnyView SignUpEmailView::body() const {
    const auto model = viewModel.get();
    const std::weak_ptr<SignUpEmailViewModel> weak = model;
    const auto creds = model->credsVM.value();
    auto content =
        ui::AnyView(ui::VStack(
            ui::HorizontalAlignment::center, 30,
            {ui::Text(localized("onboarding_sign_up_password_hint")) |
                 AppTheme::Typography::text(AppTheme::Typography::moderat14(),
                                            gfx::Color::white().opacity(0.5)) |
                 ui::frame(ui::FlexibleFrame{.maxWidth = kEmailScreenUnbounded,
                                             .alignment = ui::Alignment::leading()}),
             emailQuestionRow("onboarding_sign_up_have_account", "onboarding_sign_up_log_in",
                              platform::guard(weak, &SignUpEmailViewModel::showSignIn), "signUp.logIn")})) |
        ui::padding(gfx::EdgeInsets{16, 15, 0, 15});
    return ui::AnyView(UserCredsFormView(
               {emailCredsField(model, &EmailAuthCredsVM::email),
                emailCredsField(model, &EmailAuthCredsVM::password)},
               localized("onboarding_sign_up_continue"), creds.isFilled(),
               [model] { return runHolding(model, &SignUpEmailViewModel::submit); }, std::move(content))) |
           emailScreenTitle(title) | toast(model->errorToast.value()) | reportEmailScreenOpened(weak) |
           ui::accessibilityIdentifier("signUpEmailScreen");
}

ui::AnyView ResetPasswordView::body() const {
    const auto model = viewModel.get();
    const std::weak_ptr<ResetPasswordViewModel> weak = model;
    return ui::AnyView(UserCredsFormView(
               {emailCredsField(model, &EmailAuthCredsVM::email)}, localized("onboarding_sign_in_continue"),
               model->isSubmitEnabled(),
               [model] { return runHolding(model, &ResetPasswordViewModel::submit); },
               ui::AnyView(ui::EmptyView{}))) |
           emailScreenTitle(title) | toast(model->errorToast.value()) | toast(model->messageToast.value()) |
           reportEmailScreenOpened(weak) | ui::accessibilityIdentifier("resetPasswordScreen");
}

}  // namespace mirevan

#pragma once

#include <Mirevan/GeneralEntities/Auth/ResetPasswordViewModel.h>
#include <Mirevan/GeneralEntities/Auth/SignInEmailViewModel.h>
#include <Mirevan/GeneralEntities/Auth/SignUpEmailViewModel.h>

#include <MirevanUIKit/NavigationBarConfig.h>
#include <UI/AnyView.h>
#include <UI/State.h>
#include <UI/StateObject.h>

#include <string>
namespace mirevan {

// The bar's title item of an auth screen: the text of `key`.
NavigationBarConfig::Item emailScreenTitleItem(const std::string& key);

// "Log in": e-mail and password, "Forgot your password?" and "Create an account".
struct SignInEmailView {
    platform::ui::ObservedObject<SignInEmailViewModel> viewModel;
    // Made once per screen: a new item would publish a new bar configuration at every update.
    platform::ui::State<NavigationBarConfig::Item> title{emailScreenTitleItem("onboarding_sign_in_log_in")};
    platform::ui::AnyView body() const;
};

// "Create an account": e-mail and new password with the password hint, and "Log in".
struct SignUpEmailView {
    platform::ui::ObservedObject<SignUpEmailViewModel> viewModel;
    platform::ui::State<NavigationBarConfig::Item> title{
        emailScreenTitleItem("onboarding_sign_up_creating_an_account_title")};
    platform::ui::AnyView body() const;
};

// The recovery mail request: the e-mail field alone.
struct ResetPasswordView {
    platform::ui::ObservedObject<ResetPasswordViewModel> viewModel;
    platform::ui::State<NavigationBarConfig::Item> title{
        emailScreenTitleItem("onboarding_sign_in_forgot_your_password")};
    platform::ui::AnyView body() const;
};

}  // namespace mirevan

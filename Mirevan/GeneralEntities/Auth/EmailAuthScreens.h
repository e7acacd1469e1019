#pragma once

#include <Mirevan/GeneralEntities/Auth/ResetPasswordViewModel.h>
#include <Mirevan/GeneralEntities/Auth/SignInEmailViewModel.h>
#include <Mirevan/GeneralEntities/Auth/SignUpEmailViewModel.h>

#include <UI/AnyView.h>
#include <UI/StateObject.h>

namespace mirevan {

// "Log in": e-mail and password, "Forgot your password?" and "Create an account".
struct SignInEmailView {
    platform::ui::ObservedObject<SignInEmailViewModel> viewModel;
    platform::ui::AnyView body() const;
};

// "Create an account": e-mail and new password with the password hint, and "Log in".
struct SignUpEmailView {
    platform::ui::ObservedObject<SignUpEmailViewModel> viewModel;
    platform::ui::AnyView body() const;
};

// The recovery mail request: the e-mail field alone.
struct ResetPasswordView {
    platform::ui::ObservedObject<ResetPasswordViewModel> viewModel;
    platform::ui::AnyView body() const;
};

}  // namespace mirevan

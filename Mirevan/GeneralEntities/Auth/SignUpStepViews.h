#pragma once

#include <Mirevan/GeneralEntities/Auth/PronounsViewModel.h>
#include <Mirevan/GeneralEntities/Auth/UserNameSetupViewModel.h>

#include <Mirevan/GeneralEntities/Auth/EmailAuthScreens.h>
#include <Mirevan/Services/Application/Localized.h>

#include <UI/AnyView.h>
#include <UI/State.h>
#include <UI/StateObject.h>
#include <UI/TextFields.h>

#include <optional>
#include <string>

namespace mirevan {

// "Your name": one large centred field, the backend's reason under it, Continue at the bottom.
struct UserNameSetupView {
    static constexpr double kKeyboardCloseDelay = 0.3;

    platform::ui::ObservedObject<UserNameSetupViewModel> viewModel;
    platform::ui::FocusState<bool> isNameFocused{false};
    platform::ui::State<NavigationBarConfig::Item> title{emailScreenTitleItem("onboarding_user_name_title")};

    platform::ui::AnyView body() const;
};

// "Your pronouns": the three choices and "Create an account"; the choices hold still while the
// account is made.
struct PronounsView {
    platform::ui::ObservedObject<PronounsViewModel> viewModel;
    platform::ui::State<bool> isContinueInProgress{false};
    platform::ui::State<NavigationBarConfig::Item> title{NavigationBarConfig::Item::title(
        localized("onboarding_your_pronouns_title"), localized("onboarding_your_pronouns_desc"))};

    platform::ui::AnyView body() const;
};

}  // namespace mirevan

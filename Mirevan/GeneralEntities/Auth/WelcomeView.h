#pragma once

#include <Mirevan/GeneralEntities/Auth/WelcomeViewModel.h>

#include <UI/AnyView.h>
#include <UI/State.h>
#include <UI/StateObject.h>

namespace mirevan {

// The welcome screen's foreground: the claim, the ways to continue (collapsed to Apple and "Other
// options" at first), the terms line, and the language picker where it is offered.
struct WelcomeActionsView {
    platform::ui::ObservedObject<WelcomeViewModel> viewModel;
    platform::ui::State<bool> isLanguagePickerExpanded{false};

    platform::ui::AnyView body() const;
};

// The first screen a signed-out person sees: the actions over the welcome backdrop.
struct WelcomeView {
    platform::ui::ObservedObject<WelcomeViewModel> viewModel;
    platform::ui::AnyView body() const;
};

}  // namespace mirevan

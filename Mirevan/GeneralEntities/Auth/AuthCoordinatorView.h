#pragma once

#include <Mirevan/GeneralEntities/Auth/AuthCoordinator.h>
#include <Mirevan/GeneralEntities/Auth/SignUpCoordinator.h>

#include <UI/AnyView.h>
#include <UI/StateObject.h>

namespace mirevan {

// The signed-out flow: the coordinator's stack with each screen's view on the auth gradient, the
// external and one-time-token overlays above it, and the flow's toast context over everything (a
// toast outlives the screen that sent it). Its first appearance starts the coordinator.
struct AuthCoordinatorView {
    platform::ui::ObservedObject<AuthCoordinator> coordinator;
    platform::ui::AnyView body() const;
};

// The sign-up steps; being shown runs the coordinator's next step.
struct SignUpCoordinatorView {
    platform::ui::ObservedObject<SignUpCoordinator> coordinator;
    platform::ui::AnyView body() const;
};

// Apple or Google sign-in in progress: a dimmed layer and a spinner; the sign-in starts when it is
// first shown.
struct ExternalAuthView {
    platform::ui::ObservedObject<ExternalAuthViewModel> viewModel;
    platform::ui::AnyView body() const;
};

// The one-time-token sign-in: the same dimmed layer and spinner, and the model's alert on failure.
struct OnetimeTokenAuthView {
    platform::ui::ObservedObject<OnetimeTokenAuthViewModel> viewModel;
    platform::ui::AnyView body() const;
};

// The gradient behind the auth screens, under the status bar and home indicator too.
platform::ui::AnyView authBackground();

}  // namespace mirevan

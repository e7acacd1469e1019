#include <Mirevan/GeneralEntities/Auth/AsyncGuard.h>
#include <Mirevan/GeneralEntities/Auth/AuthCoordinatorView.h>
#include <Mirevan/GeneralEntities/Auth/EmailAuthScreens.h>
#include <Mirevan/GeneralEntities/Auth/SignUpStepViews.h>
#include <Mirevan/GeneralEntities/Auth/WelcomeView.h>

#include <MirevanUIKit/Alert.h>
#include <MirevanUIKit/AppearanceModifiers.h>
#include <MirevanUIKit/Spinner.h>
#include <MirevanUIKit/Toast.h>
#include <Runtime/Guard.h>
#include <UI/UI.h>

#include <limits>

namespace mirevan {

namespace ui = platform::ui;
namespace gfx = platform::gfx;

namespace {

constexpr double kAuthViewUnbounded = std::numeric_limits<double>::infinity();

ui::Modifier fillAuthScreen() {
    return ui::frame(ui::FlexibleFrame{.maxWidth = kAuthViewUnbounded, .maxHeight = kAuthViewUnbounded});
}

ui::AnyView authDimmedSpinner() {
    return ui::AnyView(ui::ZStack(
               {ui::Color(gfx::Color::black().opacity(0.7)) | fillAuthScreen() | ui::ignoresSafeArea(),
                ui::AnyView(Spinner(Spinner::Style::light, Spinner::Size::medium())) |
                    ui::ignoresSafeArea()})) |
           fillAuthScreen() | ui::ignoresSafeArea();
}

ui::AnyView authScreenContent(const AuthScreen& screen) {
    return std::visit(
        [](const auto& model) -> ui::AnyView {
            using Model = typename std::decay_t<decltype(model)>::element_type;
            if constexpr (std::is_same_v<Model, WelcomeViewModel>) {
                return ui::AnyView(WelcomeView{model}) | traceLifecycle("WelcomeView") |
                       ui::ignoresSafeArea(ui::SafeAreaRegions::keyboard);
            } else if constexpr (std::is_same_v<Model, ResetPasswordViewModel>) {
                return ui::AnyView(ResetPasswordView{model}) | traceLifecycle("ResetPasswordView") |
                       ui::background(authBackground());
            } else if constexpr (std::is_same_v<Model, SignInEmailViewModel>) {
                return ui::AnyView(SignInEmailView{model}) | traceLifecycle("SignInEmailView") |
                       ui::background(authBackground());
            } else if constexpr (std::is_same_v<Model, SignUpEmailViewModel>) {
                return ui::AnyView(SignUpEmailView{model}) | traceLifecycle("SignUpEmailView") |
                       ui::background(authBackground());
            } else {
                return ui::AnyView(SignUpCoordinatorView{model}) | ui::background(authBackground());
            }
        },
        screen.model);
}

ui::AnyView signUpStepContent(const SignUpStepScreen& screen) {
    return std::visit(
        [](const auto& model) -> ui::AnyView {
            using Model = typename std::decay_t<decltype(model)>::element_type;
            if constexpr (std::is_same_v<Model, UserNameSetupViewModel>) {
                return ui::AnyView(UserNameSetupView{model}) | traceLifecycle("UserNameSetupView") |
                       ui::transition(ui::Transition::opacity());
            } else {
                return ui::AnyView(PronounsView{model}) | traceLifecycle("PronounsView") |
                       ui::transition(ui::Transition::opacity());
            }
        },
        screen.model);
}

platform::Task<void> runAuthStart(std::function<void()> action) {
    action();
    co_return;
}

}  // namespace

ui::AnyView authBackground() {
    gfx::LinearGradient gradient{
        gfx::Gradient::evenly({gfx::Color::hex(0x203378), gfx::Color::hex(0x5C75CC)}), {0.5, 1}, {0.5, 0}};
    return ui::LinearGradientView(std::move(gradient)) | ui::ignoresSafeArea();
}

ui::AnyView AuthCoordinatorView::body() const {
    const auto model = coordinator.get();
    const std::weak_ptr<AuthCoordinator> weak = model;
    ui::AnyView externalLayer = ui::EmptyView{};
    if (auto external = model->externalAuth.value())
        externalLayer = ui::AnyView(ExternalAuthView{external}) | traceLifecycle("ExternalAuthView") |
                        ui::transition(ui::Transition::opacity()) |
                        ui::id(ui::ViewId("external." +
                                          std::to_string(reinterpret_cast<std::uintptr_t>(external.get()))));
    ui::AnyView tokenLayer = ui::EmptyView{};
    if (auto token = model->onetimeTokenAuth.value())
        tokenLayer =
            ui::AnyView(OnetimeTokenAuthView{token}) | traceLifecycle("OnetimeTokenAuthView") |
            ui::transition(ui::Transition::opacity()) |
            ui::id(ui::ViewId("token." + std::to_string(reinterpret_cast<std::uintptr_t>(token.get()))));
    return ui::AnyView(NavigationStackView<AuthCoordinator>(model, authScreenContent,
                                                            [] { return ui::AnyView(ui::EmptyView{}); })) |
           fillAuthScreen() |
           ui::overlay(std::move(externalLayer) |
                       ui::animation(ui::Animation::defaultAnimation(), bool(model->externalAuth.value()))) |
           ui::overlay(std::move(tokenLayer) | ui::animation(ui::Animation::defaultAnimation(),
                                                             bool(model->onetimeTokenAuth.value()))) |
           onFirstAppear(
               [start = platform::guard(weak, &AuthCoordinator::start)] { return runAuthStart(start); }) |
           toast(model->errorToast.value()) | toastPresentationContext() |
           ui::accessibilityIdentifier("authFlow");
}

ui::AnyView SignUpCoordinatorView::body() const {
    const auto model = coordinator.get();
    return ui::AnyView(NavigationStackView<SignUpCoordinator>(model, signUpStepContent,
                                                              [] { return ui::AnyView(ui::EmptyView{}); })) |
           fillAuthScreen() |
           ui::task([model] { return runHolding(model, &SignUpCoordinator::showNextStep); }) |
           toast(model->errorToast.value());
}

ui::AnyView ExternalAuthView::body() const {
    return authDimmedSpinner() | onFirstAppear([model = viewModel.get()] {
               return runHolding(model, &ExternalAuthViewModel::authenticate);
           }) |
           ui::accessibilityIdentifier("externalAuthOverlay");
}

ui::AnyView OnetimeTokenAuthView::body() const {
    const auto model = viewModel.get();
    auto view = authDimmedSpinner() |
                ui::task([model] { return runHolding(model, &OnetimeTokenAuthViewModel::signIn); }) |
                ui::accessibilityIdentifier("onetimeTokenOverlay");
    // The overlay is always there (empty without an alert), so an alert's coming changes nothing
    // beneath it: the views below and their tasks stay as they are.
    auto alert = model->alertVM.value();
    return std::move(view) |
           ui::overlay(alert ? ui::AnyView(AlertView{alert}) : ui::AnyView(ui::EmptyView{}));
}

}  // namespace mirevan

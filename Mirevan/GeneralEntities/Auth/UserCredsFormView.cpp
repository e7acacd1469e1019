#include <Mirevan/GeneralEntities/Auth/UserCredsFormView.h>

#include <Mirevan/Services/Application/Localized.h>

#include <MirevanUIKit/ActionButtons.h>
#include <MirevanUIKit/AppTheme.h>
#include <Runtime/Clock.h>
#include <Runtime/DispatchQueue.h>
#include <UI/UI.h>

#include <limits>

namespace mirevan {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using DesignSystem::Components::TextFieldType;

namespace {

constexpr double kFormUnbounded = std::numeric_limits<double>::infinity();
const gfx::Color kFieldErrorRed = gfx::Color::rgb(1.0, 0.231, 0.188);

std::string fieldPlaceholder(TextFieldType type) {
    switch (type) {
        case TextFieldType::email:
            return localized("app_settings_account_settings_screen_email");
        case TextFieldType::password:
            return localized("app_settings_account_settings_screen_email_new_password");
        case TextFieldType::newPassword:
            return localized("app_settings_account_settings_screen_password_new_new");
        case TextFieldType::name:
            return localized("onboarding_user_name_enter_your_name");
    }
    return {};
}

// Waits on the platform clock; a cancelled wait ends at once and the caller goes on.
platform::Task<void> formPause(double seconds) {
    try {
        auto waiting = platform::sleep(seconds);
        co_await std::move(waiting);
    } catch (const platform::CancellationError&) {
    }
}

platform::Task<void> submitCredsForm(ui::FocusState<std::optional<platform::UUID>> focus,
                                     ui::State<bool> disabled,
                                     std::vector<ui::Binding<UserCredsFieldVM>> fields,
                                     std::function<platform::Task<void>()> onSubmit) {
    focus.set(std::nullopt);
    auto closing = formPause(UserCredsFormView::kKeyboardCloseDelay);
    co_await std::move(closing);
    co_await platform::switchTo(platform::DispatchQueue::main());
    for (const auto& field : fields) {
        auto value = field.get();
        value.errorText.reset();
        field.set(std::move(value));
    }
    disabled.set(true);
    if (onSubmit) {
        auto submitting = onSubmit();
        co_await std::move(submitting);
    }
    co_await platform::switchTo(platform::DispatchQueue::main());
    disabled.set(false);
    std::optional<platform::UUID> refused;
    for (const auto& field : fields) {
        const auto value = field.get();
        if (value.errorText) {
            refused = value.id;
            break;
        }
    }
    focus.set(refused);
}

platform::Task<void> focusFirstCredsField(ui::FocusState<std::optional<platform::UUID>> focus,
                                          std::optional<platform::UUID> first) {
    auto waiting = formPause(UserCredsFormView::kFirstFocusDelay);
    co_await std::move(waiting);
    co_await platform::switchTo(platform::DispatchQueue::main());
    focus.set(first);
}

}  // namespace

std::string credsFieldIdentifier(TextFieldType type) {
    switch (type) {
        case TextFieldType::email:
            return "authField.email";
        case TextFieldType::password:
        case TextFieldType::newPassword:
            return "authField.password";
        case TextFieldType::name:
            return "authField.name";
    }
    return "authField";
}

ui::AnyView UserCredsField::body() const {
    const auto field = viewModel.get();
    // An edit of the input takes the reason away.
    ui::Binding<std::string> text([binding = viewModel] { return binding.get().input; },
                                  [binding = viewModel](std::string input) {
                                      auto value = binding.get();
                                      if (value.input == input) return;
                                      value.input = std::move(input);
                                      value.errorText.reset();
                                      binding.set(std::move(value));
                                  });
    const bool secure = field.type == TextFieldType::password || field.type == TextFieldType::newPassword;
    ui::AnyView input = secure ? ui::AnyView(ui::SecureField(fieldPlaceholder(field.type), text))
                               : ui::AnyView(ui::TextField(fieldPlaceholder(field.type), text));
    input = std::move(input) | ui::foregroundColor(gfx::Color::white()) |
            ui::padding(ui::EdgeSet::horizontal(), 16) |
            ui::frame(ui::FlexibleFrame{
                .maxWidth = kFormUnbounded, .minHeight = 54, .alignment = ui::Alignment::leading()}) |
            ui::background(ui::AnyView(ui::RoundedRectangle(16) |
                                       ui::foregroundColor(gfx::Color::white().opacity(0.12)))) |
            ui::accessibilityIdentifier(credsFieldIdentifier(field.type));
    if (shouldReturn) input = std::move(input) | ui::onSubmit([ret = shouldReturn] { (void)ret(); });
    std::vector<ui::AnyView> rows{std::move(input)};
    if (field.errorText)
        rows.push_back(ui::Text(*field.errorText) |
                       AppTheme::Typography::text({FontFactory::FontType::moderat, 14, 18}, kFieldErrorRed) |
                       ui::padding(gfx::EdgeInsets{6, 16, 5, 0}) | ui::transition(ui::Transition::opacity()) |
                       ui::accessibilityIdentifier(credsFieldIdentifier(field.type) + ".error"));
    return ui::AnyView(ui::VStack(ui::HorizontalAlignment::leading, 0, std::move(rows))) |
           ui::animation(ui::Animation::defaultAnimation(), field.errorText.has_value());
}

UserCredsFormView::UserCredsFormView(std::vector<ui::Binding<UserCredsFieldVM>> inputFields,
                                     std::string submitTitle, bool isSubmitEnabled,
                                     std::function<platform::Task<void>()> onSubmit, ui::AnyView content)
    : inputFields(std::move(inputFields)),
      submitTitle(std::move(submitTitle)),
      isSubmitEnabled(isSubmitEnabled),
      onSubmit(std::move(onSubmit)),
      content(std::move(content)) {}

ui::AnyView UserCredsFormView::body() const {
    std::vector<ui::AnyView> fields;
    for (std::size_t i = 0; i < inputFields.size(); ++i) {
        const auto id = inputFields[i].get().id;
        std::optional<platform::UUID> next;
        if (i + 1 < inputFields.size()) next = inputFields[i + 1].get().id;
        // Return moves the keyboard on (or away after the last field) and never submits.
        auto moveOn = [focus = focusedInput, next] {
            focus.set(next);
            return false;
        };
        fields.push_back(ui::AnyView(UserCredsField{inputFields[i], moveOn}) | ui::fixedSize(false, true) |
                         ui::focused(focusedInput.binding(), id) | ui::id(ui::ViewId(std::to_string(i))));
    }
    std::optional<platform::UUID> first;
    if (!inputFields.empty()) first = inputFields.front().get().id;

    auto submit = [focus = focusedInput, disabled = inputDisabled, fields = inputFields,
                   onSubmit = onSubmit] { return submitCredsForm(focus, disabled, fields, onSubmit); };
    auto button =
        AsyncActionButton(true, submit, [title = submitTitle] { return ui::AnyView(ui::Text(title)); }) |
        AppTheme::Buttons::Styles::primary(AppTheme::Buttons::ButtonSize::L) |
        ui::disabled(!isSubmitEnabled) | ui::padding(ui::EdgeSet::horizontal(), 15) |
        ui::padding(ui::Edge::bottom, 15) | ui::accessibilityIdentifier("authForm.submit");

    return ui::AnyView(
               ui::VStack(ui::HorizontalAlignment::center, 0,
                          {ui::AnyView(ui::VStack(ui::HorizontalAlignment::center, 10, std::move(fields))),
                           content, ui::AnyView(ui::Spacer()), std::move(button)})) |
           ui::padding(ui::EdgeSet::horizontal(), 15) |
           ui::frame(ui::FlexibleFrame{.maxWidth = kFormUnbounded, .maxHeight = kFormUnbounded}) |
           ui::disabled(*inputDisabled) |
           ui::task([focus = focusedInput, first] { return focusFirstCredsField(focus, first); });
}

}  // namespace mirevan

#pragma once

#include <Mirevan/GeneralEntities/Auth/UserCredsFieldVM.h>

#include <Core/UUID.h>
#include <Runtime/Task.h>
#include <UI/AnyView.h>
#include <UI/Binding.h>
#include <UI/State.h>
#include <UI/TextFields.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace mirevan {

// One credential field with the backend's reason under it; the first edit after a refusal takes the
// reason away. Secure entry for passwords. Return asks `shouldReturn`.
struct UserCredsField {
    platform::ui::Binding<UserCredsFieldVM> viewModel;
    std::function<bool()> shouldReturn;

    platform::ui::AnyView body() const;
};

// The layout every credential screen shares: the fields, the screen's content under them and the
// submit button at the bottom. It owns the keyboard focus (the first field shortly after it is shown,
// the next field on return, the first refused field after a submission) and locks everything while
// a submission runs.
struct UserCredsFormView {
    static constexpr double kFirstFocusDelay = 0.4;
    static constexpr double kKeyboardCloseDelay = 0.3;

    platform::ui::FocusState<std::optional<platform::UUID>> focusedInput{};
    platform::ui::State<bool> inputDisabled{false};
    std::vector<platform::ui::Binding<UserCredsFieldVM>> inputFields;
    std::string submitTitle;
    bool isSubmitEnabled = false;
    std::function<platform::Task<void>()> onSubmit;
    platform::ui::AnyView content;

    UserCredsFormView(std::vector<platform::ui::Binding<UserCredsFieldVM>> inputFields,
                      std::string submitTitle, bool isSubmitEnabled,
                      std::function<platform::Task<void>()> onSubmit, platform::ui::AnyView content);

    platform::ui::AnyView body() const;
};

// The accessibility identifier of a credential field's input: "authField.email", ".password", ".name".
std::string credsFieldIdentifier(DesignSystem::Components::TextFieldType type);

}  // namespace mirevan

#pragma once

#include <Mirevan/GeneralEntities/Auth/EmailAuthProvider.h>
#include <Mirevan/GeneralEntities/Auth/UserCredsError.h>

#include <Core/UUID.h>

#include <optional>
#include <string>

namespace mirevan::DesignSystem::Components {

// How a credential field is set up: `password` and `newPassword` take secure entry.
enum class TextFieldType { email, password, newPassword, name };

}  // namespace mirevan::DesignSystem::Components

namespace mirevan {

// One credential field of a form.
struct UserCredsFieldVM {
    platform::UUID id;
    DesignSystem::Components::TextFieldType type;
    std::string input;
    std::optional<std::string> errorText;

    explicit UserCredsFieldVM(DesignSystem::Components::TextFieldType type, std::string input = {})
        : id(platform::UUID()), type(type), input(std::move(input)) {}
    friend bool operator==(const UserCredsFieldVM&, const UserCredsFieldVM&) = default;
};

// The e-mail and password fields of the e-mail screens.
struct EmailAuthCredsVM {
    UserCredsFieldVM email{DesignSystem::Components::TextFieldType::email};
    UserCredsFieldVM password{DesignSystem::Components::TextFieldType::password};

    // The credentials to send: the e-mail without edge white space and line breaks, the password
    // exactly as typed (a password may begin or end with spaces; trimming it would lock such an
    // account out).
    EmailAuthCreds creds() const;
    // Both inputs hold text (spaces count): the condition of the submit button.
    bool isFilled() const { return !email.input.empty() && !password.input.empty(); }
    // Writes the credentials into the inputs.
    void fill(const EmailAuthCreds& creds);
    // Each reason under its field: `email` and `password`; `name` has no field here.
    void applyReasons(const std::map<UserCredsType, std::string>& reasons);
    friend bool operator==(const EmailAuthCredsVM&, const EmailAuthCredsVM&) = default;
};

// `text` without leading and trailing white space and line breaks.
std::string trimmedCredential(const std::string& text);

}  // namespace mirevan

#include <Mirevan/GeneralEntities/Auth/UserCredsFieldVM.h>

namespace mirevan {

std::string trimmedCredential(const std::string& text) {
    constexpr const char* kWhiteSpace = " \t\n\r\v\f";
    const auto first = text.find_first_not_of(kWhiteSpace);
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(kWhiteSpace) - first + 1);
}

EmailAuthCreds EmailAuthCredsVM::creds() const {
    return {trimmedCredential(email.input), password.input};
}

void EmailAuthCredsVM::fill(const EmailAuthCreds& creds) {
    email.input = creds.email;
    password.input = creds.password;
}

void EmailAuthCredsVM::applyReasons(const std::map<UserCredsType, std::string>& reasons) {
    if (const auto found = reasons.find(UserCredsType::email); found != reasons.end())
        email.errorText = found->second;
    if (const auto found = reasons.find(UserCredsType::password); found != reasons.end())
        password.errorText = found->second;
}

}  // namespace mirevan

#pragma once

#include <Mirevan/GeneralEntities/Auth/AuthClientFacts.h>
#include <Mirevan/GeneralEntities/Auth/AuthProviding.h>

#include <string>

namespace mirevan {

// An e-mail and a password as typed: the provider neither trims nor lower-cases them.
struct EmailAuthCreds {
    std::string email;
    std::string password;
    friend bool operator==(const EmailAuthCreds&, const EmailAuthCreds&) = default;
};

// Signs in and up with an e-mail and a password. A failed lookup or a non-password account is a
// UserCredsError under the e-mail field, a refused password one under the password field; other
// errors pass unchanged.
class EmailAuthProvider final : public SignInProviding, public SignUpProviding {
public:
    explicit EmailAuthProvider(EmailAuthCreds creds, AuthClientFacts facts = AuthClientFacts::current());

    UserAuthenticationData::AuthType authType() const override { return UserAuthenticationData::Basic{}; }
    platform::Task<AuthApi::AuthResponse> signIn(
        std::shared_ptr<UnauthorizedApiClientProtocol> apiClient) override;
    platform::Task<AuthApi::AuthResponse> signUp(std::shared_ptr<UnauthorizedApiClientProtocol> apiClient,
                                                 AuthApi::SignUpRequestData data) override;

    // The backend's id type for an e-mail of a password account.
    static platform::Task<std::string> fetchIdType(std::string email,
                                                   std::shared_ptr<UnauthorizedApiClientProtocol> apiClient);

    const EmailAuthCreds creds;

private:
    AuthClientFacts facts_;
};

}  // namespace mirevan

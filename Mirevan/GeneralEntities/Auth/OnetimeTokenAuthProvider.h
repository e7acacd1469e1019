#pragma once

#include <Mirevan/GeneralEntities/Auth/AuthClientFacts.h>
#include <Mirevan/GeneralEntities/Auth/AuthProviding.h>

#include <string>

namespace mirevan {

struct OnetimeTokenCreds {
    std::string token;
};

// Signs in with the single-use token of a sign-in link.
class OnetimeTokenAuthProvider final : public SignInProviding {
public:
    explicit OnetimeTokenAuthProvider(OnetimeTokenCreds creds,
                                      AuthClientFacts facts = AuthClientFacts::current());

    UserAuthenticationData::AuthType authType() const override { return UserAuthenticationData::Token{}; }
    platform::Task<AuthApi::AuthResponse> signIn(
        std::shared_ptr<UnauthorizedApiClientProtocol> apiClient) override;

    const OnetimeTokenCreds creds;

private:
    AuthClientFacts facts_;
};

}  // namespace mirevan

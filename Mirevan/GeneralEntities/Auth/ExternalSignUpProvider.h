#pragma once

#include <Mirevan/GeneralEntities/Auth/AuthProviding.h>

#include <string>

namespace mirevan {

// Makes the account of a person Apple or Google identified and the backend does not know yet, with
// the identity-service token of that sign-in.
class ExternalSignUpProvider final : public SignUpProviding {
public:
    ExternalSignUpProvider(ExternalAuthType type, std::string firebaseToken)
        : type(type), firebaseToken(std::move(firebaseToken)) {}

    UserAuthenticationData::AuthType authType() const override {
        return UserAuthenticationData::Firebase{type};
    }
    platform::Task<AuthApi::AuthResponse> signUp(std::shared_ptr<UnauthorizedApiClientProtocol> apiClient,
                                                 AuthApi::SignUpRequestData data) override;

    const ExternalAuthType type;
    const std::string firebaseToken;
};

}  // namespace mirevan

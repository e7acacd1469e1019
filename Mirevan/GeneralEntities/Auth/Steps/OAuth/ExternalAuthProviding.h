#pragma once

#include <Mirevan/GeneralEntities/Auth/AuthClientFacts.h>
#include <Mirevan/GeneralEntities/Auth/AuthProviding.h>

#include <Services/IdentityAuth.h>

#include <memory>
#include <string>

namespace platform::services {
class IdentityApp;
}

namespace mirevan {

// A sign-in through Apple or Google: the provider's credential is traded at the identity service
// for its ID token, which the backend takes ("auth_by_firebase_token"). A backend without an
// account for the identity ends the sign-in with ExternalAuthError::signUpRequired and the token.
class ExternalAuthProviding : public SignInProviding {
public:
    // The identity-service app instance to use; null when none is configured.
    virtual std::shared_ptr<platform::services::IdentityApp> firebaseApp() const = 0;
    virtual ExternalAuthType type() const = 0;
    virtual platform::Task<platform::services::IdentityCredential> getFirebaseCredential() = 0;

    UserAuthenticationData::AuthType authType() const final {
        return UserAuthenticationData::Firebase{type()};
    }
    platform::Task<AuthApi::AuthResponse> signIn(
        std::shared_ptr<UnauthorizedApiClientProtocol> apiClient) final;
    // The identity service's ID token for the credential.
    platform::Task<std::string> getFirebaseToken(platform::services::IdentityCredential credential);

protected:
    explicit ExternalAuthProviding(AuthClientFacts facts) : facts_(std::move(facts)) {}

private:
    AuthClientFacts facts_;
};

}  // namespace mirevan

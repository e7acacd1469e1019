#pragma once

#include <Mirevan/GeneralEntities/Auth/Steps/OAuth/ExternalAuthProviding.h>

#include <Runtime/Continuation.h>
#include <Services/AppleIdAuthorization.h>

#include <memory>
#include <optional>
#include <string>

namespace mirevan {

// Sign in with Apple. Each request carries the SHA-256 text of a fresh raw nonce of 32 characters;
// the raw nonce goes with the identity token to the identity service, which checks the two belong
// together. Held by a shared_ptr (it is its authorization controller's delegate). Main thread.
class AppleAuthProvider final : public ExternalAuthProviding,
                                public platform::services::AppleIdAuthorizationDelegate,
                                public std::enable_shared_from_this<AppleAuthProvider> {
public:
    explicit AppleAuthProvider(std::shared_ptr<platform::services::IdentityApp> firebaseApp,
                               AuthClientFacts facts = AuthClientFacts::current());

    std::shared_ptr<platform::services::IdentityApp> firebaseApp() const override { return firebaseApp_; }
    ExternalAuthType type() const override { return ExternalAuthType::apple; }
    platform::Task<platform::services::IdentityCredential> getFirebaseCredential() override;

    void authorizationDidComplete(const platform::services::AppleIdCredential& credential) override;
    void authorizationDidFail(const platform::ErrorObject& error) override;

    // The raw nonce of the request in flight.
    const std::optional<std::string>& currentNonce() const { return currentNonce_; }

    // `length` characters of the nonce alphabet (64 URL-safe characters), from the system's secure
    // random source; a failing source stops the program.
    static std::string randomNonce(int length);

private:
    void finish(
        std::function<void(const platform::Continuation<platform::services::IdentityCredential>&)> resume);

    std::shared_ptr<platform::services::IdentityApp> firebaseApp_;
    std::optional<std::string> currentNonce_;
    std::optional<platform::Continuation<platform::services::IdentityCredential>> authorizationContinuation_;
};

}  // namespace mirevan

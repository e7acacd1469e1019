#pragma once

#include <Mirevan/GeneralEntities/Auth/Steps/OAuth/ExternalAuthProviding.h>

#include <memory>

namespace mirevan {

class AppWindowsManager;

// Google sign-in, presented from the root window's root view controller, with the OAuth client id
// of the identity app's options. Keeps no state between calls.
class GoogleAuthProvider final : public ExternalAuthProviding {
public:
    GoogleAuthProvider(std::shared_ptr<platform::services::IdentityApp> firebaseApp,
                       std::shared_ptr<AppWindowsManager> windowsManager,
                       AuthClientFacts facts = AuthClientFacts::current());

    std::shared_ptr<platform::services::IdentityApp> firebaseApp() const override { return firebaseApp_; }
    ExternalAuthType type() const override { return ExternalAuthType::google; }
    platform::Task<platform::services::IdentityCredential> getFirebaseCredential() override;

private:
    std::shared_ptr<platform::services::IdentityApp> firebaseApp_;
    std::shared_ptr<AppWindowsManager> windowsManager_;
};

}  // namespace mirevan

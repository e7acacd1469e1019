#include <Mirevan/GeneralEntities/Auth/Steps/OAuth/ExternalAuthError.h>
#include <Mirevan/GeneralEntities/Auth/Steps/OAuth/GoogleAuthProvider.h>
#include <Mirevan/GeneralEntities/Windows/AppWindowsManager.h>

#include <Logger/Logger.h>
#include <Runtime/Actor.h>
#include <Runtime/Continuation.h>
#include <Services/GoogleSignIn.h>
#include <Services/IdentityApp.h>
#include <UI/Kit/UIWindow.h>

namespace mirevan {

GoogleAuthProvider::GoogleAuthProvider(std::shared_ptr<platform::services::IdentityApp> firebaseApp,
                                       std::shared_ptr<AppWindowsManager> windowsManager,
                                       AuthClientFacts facts)
    : ExternalAuthProviding(std::move(facts)),
      firebaseApp_(std::move(firebaseApp)),
      windowsManager_(std::move(windowsManager)) {}

platform::Task<platform::services::IdentityCredential> GoogleAuthProvider::getFirebaseCredential() {
    co_await platform::MainActor::isolated();
    const auto clientID = firebaseApp_ ? firebaseApp_->options().clientId : std::nullopt;
    if (!clientID) {
        LogError("Firebase clientID is missing", LogCategoryFlag::authentication);
        throw ExternalAuthError::unknown();
    }
    const auto& window = windowsManager_ ? windowsManager_->getWindow(AppWindowType::root) : nullptr;
    const auto presenter = window ? rootViewController(*window) : nullptr;
    if (!presenter) throw ExternalAuthError::unknown();

    std::function<void(platform::Continuation<platform::services::IdentityCredential>)> start =
        [clientID = *clientID,
         presenter](platform::Continuation<platform::services::IdentityCredential> done) {
            platform::services::GoogleSignIn::shared().signIn(
                {clientID}, *presenter,
                [done](std::optional<platform::services::GoogleSignInUser> user,
                       std::optional<platform::ErrorObject> error) {
                    if (error) {
                        const std::string description = error->localizedDescription();
                        LogError(
                            [description] { return "Unable to sign in with Google. Error: " + description; },
                            LogCategoryFlag::authentication);
                        if (error->domain() == platform::services::GoogleSignIn::errorDomain &&
                            error->code() == platform::services::GoogleSignIn::canceled)
                            return done.resumeThrowing(ExternalAuthError::cancelled());
                        return done.resumeThrowing(*error);
                    }
                    if (!user || !user->idToken) {
                        LogError("Failed to sign in with Google. Could not fetch idToken",
                                 LogCategoryFlag::authentication);
                        return done.resumeThrowing(ExternalAuthError::unknown());
                    }
                    done.resume(platform::services::IdentityCredential::google(
                        *user->idToken, user->accessToken.value_or("")));
                });
        };
    auto waiting = platform::withContinuation<platform::services::IdentityCredential>(std::move(start));
    auto credential = co_await std::move(waiting);
    co_return credential;
}

}  // namespace mirevan

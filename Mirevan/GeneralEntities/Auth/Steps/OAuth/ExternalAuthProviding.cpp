#include <Mirevan/GeneralEntities/Auth/Steps/OAuth/ExternalAuthError.h>
#include <Mirevan/GeneralEntities/Auth/Steps/OAuth/ExternalAuthProviding.h>

#include <Logger/Logger.h>
#include <Runtime/Continuation.h>
#include <Services/IdentityApp.h>

namespace mirevan {

platform::Task<std::string> ExternalAuthProviding::getFirebaseToken(
    platform::services::IdentityCredential credential) {
    const auto app = firebaseApp();
    if (!app) throw ExternalAuthError::unknown();
    std::function<void(platform::Continuation<platform::services::IdentityUser>)> exchange =
        [app, credential](platform::Continuation<platform::services::IdentityUser> done) {
            app->auth().signIn(credential, [done](std::optional<platform::services::IdentityUser> user,
                                                  std::optional<platform::ErrorObject> error) {
                if (error) {
                    const std::string description = error->localizedDescription();
                    LogError(
                        [description] { return "Failed to sign in with Firebase. Error: " + description; },
                        LogCategoryFlag::authentication);
                    return done.resumeThrowing(*error);
                }
                if (!user) return done.resumeThrowing(ExternalAuthError::unknown());
                done.resume(*user);
            });
        };
    auto signingIn = platform::withContinuation<platform::services::IdentityUser>(std::move(exchange));
    const platform::services::IdentityUser user = co_await std::move(signingIn);

    std::function<void(platform::Continuation<std::string>)> fetchToken =
        [app](platform::Continuation<std::string> done) {
            app->auth().idToken(
                [done](std::optional<std::string> token, std::optional<platform::ErrorObject> error) {
                    if (error) {
                        const std::string description = error->localizedDescription();
                        LogError([description] { return description; }, LogCategoryFlag::authentication);
                        return done.resumeThrowing(*error);
                    }
                    if (!token) return done.resumeThrowing(ExternalAuthError::unknown());
                    done.resume(*token);
                });
        };
    auto fetching = platform::withContinuation<std::string>(std::move(fetchToken));
    std::string token = co_await std::move(fetching);
    (void)user;
    co_return token;
}

platform::Task<AuthApi::AuthResponse> ExternalAuthProviding::signIn(
    std::shared_ptr<UnauthorizedApiClientProtocol> apiClient) {
    auto credentialFetch = getFirebaseCredential();
    platform::services::IdentityCredential credential = co_await std::move(credentialFetch);
    auto tokenFetch = getFirebaseToken(std::move(credential));
    const std::string token = co_await std::move(tokenFetch);
    auto sending = apiClient->send(AuthApi::FirebaseSignIn(
        {token, facts_.capabilities, facts_.unityBundleVersion, AuthApi::firebaseProjectId()}));
    const AuthApi::FirebaseSignInResponse response = co_await std::move(sending);
    if (response.isUserNotFound()) throw ExternalAuthError::signUpRequired(token);
    co_return *response.success;
}

}  // namespace mirevan

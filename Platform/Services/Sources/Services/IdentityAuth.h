#pragma once

#include <Core/ErrorObject.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform::services {

class IdentityApp;

// A provider's credential, to be traded for the identity service's own ID token.
struct IdentityCredential {
    std::string providerId;  // "apple.com" or "google.com"
    std::string idToken;
    std::optional<std::string> rawNonce;     // Apple: the nonce whose hash the token carries
    std::optional<std::string> accessToken;  // Google

    static IdentityCredential apple(std::string identityToken, std::string rawNonce);
    static IdentityCredential google(std::string idToken, std::string accessToken);
};

// The signed-in user of an app instance.
struct IdentityUser {
    std::string uid;
    std::string email;
    std::string providerId;
    std::string idToken;
    double expiresAt = 0;  // platform clock seconds
};

// The auth client of an identity app instance: signs in with a provider credential and keeps the
// user it gets in the keychain (service "identity.<app name>"), so it stays signed in across runs
// until `signOut`. Its ID token lives there only. Completions run on the main thread.
class IdentityAuth {
public:
    static constexpr const char* errorDomain = "IdentityAuthErrorDomain";
    enum ErrorCode : std::int64_t {
        invalidCredential = 17004,
        networkError = 17020,
        noSignedInUser = 17011,
        userTokenExpired = 17021,
        internalError = 17999,
    };
    using UserCompletion = std::function<void(std::optional<IdentityUser>, std::optional<ErrorObject>)>;
    using TokenCompletion = std::function<void(std::optional<std::string>, std::optional<ErrorObject>)>;

    // Completions are dropped once the app instance is gone.
    explicit IdentityAuth(std::weak_ptr<IdentityApp> app);

    // Trades `credential` at the service; the user it answers becomes the current one.
    void signIn(const IdentityCredential& credential, UserCompletion completion);
    // The user signed in last, as kept.
    std::optional<IdentityUser> currentUser() const;
    // The current user's ID token while it is valid; `userTokenExpired` after, `noSignedInUser`
    // without a user.
    void idToken(TokenCompletion completion) const;
    void signOut();

private:
    std::weak_ptr<IdentityApp> app_;
};

}  // namespace platform::services

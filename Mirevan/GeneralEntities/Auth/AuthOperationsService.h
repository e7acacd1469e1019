#pragma once

#include <Mirevan/GeneralEntities/Auth/AuthClientFacts.h>
#include <Mirevan/GeneralEntities/Auth/AuthProviding.h>
#include <Mirevan/GeneralEntities/Auth/UserCredsError.h>
#include <Mirevan/Utilities/QZPronoun.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace mirevan {

class AttributionService;
class ExperimentsConfigStorageFactory;
class QZIdentityService;
class QZSessionService;
class QZUserOperationsService;

// What the auth screens ask of the auth operations.
class AuthInteracting {
public:
    virtual ~AuthInteracting() = default;
    virtual platform::Task<UserAuthenticationData> signIn(std::shared_ptr<SignInProviding> provider) = 0;
    // The backend's recovery text.
    virtual platform::Task<std::string> recoverPassword(std::string email) = 0;
    virtual platform::Task<UserAuthenticationData> signUp(std::shared_ptr<SignUpProviding> provider,
                                                          std::string userName, QZPronoun pronoun) = 0;
};

// Checks sign-up data with the backend before an account is made; field problems are UserCredsError.
class UserCredsValidating {
public:
    virtual ~UserCredsValidating() = default;
    virtual platform::Task<void> validate(std::map<UserCredsType, std::string> fields) = 0;
};

// Where a sign-in or sign-up becomes a signed-in user: the previous user's data and credentials are
// wiped, the new credentials stored, the session restarted and the account's experiments saved. A
// restart that fails (or is not done within `restartTimeout`) takes the new credentials away again
// and fails the operation, so no half-signed-in state stays on the wiped device. Main thread.
class AuthOperationsService final : public AuthInteracting,
                                    public UserCredsValidating,
                                    public std::enable_shared_from_this<AuthOperationsService> {
public:
    struct Dependencies {
        std::shared_ptr<UnauthorizedApiClientProtocol> apiClient;
        std::shared_ptr<QZUserOperationsService> userOperations;
        std::shared_ptr<QZSessionService> sessionService;
        std::shared_ptr<AttributionService> attributionService;
        std::shared_ptr<QZIdentityService> identityService;
        std::shared_ptr<ExperimentsConfigStorageFactory> experimentsStorageFactory;
        AuthClientFacts facts = AuthClientFacts::current();
        // The first of the person's preferred languages ("en-US"); none when there is none.
        std::function<std::optional<std::string>()> preferredLanguage;
        double restartTimeout = 30;
    };

    // The avatar every account starts with.
    static constexpr const char* kDefaultAvatarId = "5f4a5e85fa15980007ed7000";

    explicit AuthOperationsService(Dependencies dependencies);

    platform::Task<void> validate(std::map<UserCredsType, std::string> fields) override;
    platform::Task<std::string> recoverPassword(std::string email) override;
    platform::Task<UserAuthenticationData> signIn(std::shared_ptr<SignInProviding> provider) override;
    platform::Task<UserAuthenticationData> signUp(std::shared_ptr<SignUpProviding> provider,
                                                  std::string userName, QZPronoun pronoun) override;

    // The sign-up body every sign-up sends.
    AuthApi::SignUpRequestData signUpData(const std::string& userName, QZPronoun pronoun) const;

private:
    platform::Task<UserAuthenticationData> completeAuthentication(AuthApi::AuthResponse response,
                                                                  UserAuthenticationData::AuthType authType);
    platform::Task<void> restartSession();
    void saveExperiments(const std::string& userId, const AuthApi::AuthResponse& response);

    Dependencies deps_;
};

}  // namespace mirevan

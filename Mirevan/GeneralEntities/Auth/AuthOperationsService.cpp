#include <Mirevan/GeneralEntities/Auth/AuthOperationsService.h>
#include <Mirevan/GeneralEntities/Auth/EmailAuthProvider.h>

#include <Mirevan/Services/Application/Localized.h>
#include <Mirevan/Services/Session/QZIdentityService.h>
#include <Mirevan/Services/Session/QZSessionService.h>
#include <Mirevan/Services/UserOperations/QZUserOperationsService.h>

#include <Analytics/AttributionService.h>
#include <Core/Locale.h>
#include <Experiments/FileExperimentsConfigStorage.h>
#include <Logger/Logger.h>
#include <Runtime/Actor.h>
#include <Runtime/Continuation.h>
#include <Runtime/Timeout.h>
#include <nlohmann/json.hpp>

#include <filesystem>

namespace mirevan {

namespace {

// A reason of the account check's "fields": a text, or a list of texts (the first is shown).
std::optional<std::string> accountCheckReason(const platform::JSONValue& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_array() && !value.empty() && value.front().is_string())
        return value.front().get<std::string>();
    return std::nullopt;
}

UserCredsError accountCheckError(const std::optional<platform::JSONValue>& fields,
                                 const std::optional<platform::JSONValue>& technicalMessage) {
    static const std::map<std::string, UserCredsType> kFieldTypes = {{"email", UserCredsType::email},
                                                                     {"user_first_name", UserCredsType::name},
                                                                     {"password", UserCredsType::password}};
    std::map<UserCredsType, std::string> reasons;
    if (fields && fields->is_object())
        for (const auto& [name, type] : kFieldTypes)
            if (const auto found = fields->find(name); found != fields->end())
                if (auto reason = accountCheckReason(*found)) reasons[type] = *reason;
    std::optional<std::string> technical;
    if (technicalMessage && technicalMessage->is_string()) technical = technicalMessage->get<std::string>();
    return UserCredsError(std::move(technical), std::move(reasons));
}

std::optional<std::string> localePreferredLanguage() {
    std::string identifier = platform::Locale::current().identifier();
    if (identifier.empty()) return std::nullopt;
    identifier = identifier.substr(0, identifier.find('@'));
    identifier = identifier.substr(0, identifier.find('.'));
    for (auto& c : identifier)
        if (c == '_') c = '-';
    return identifier;
}

std::optional<std::string> credsFieldText(const std::map<UserCredsType, std::string>& fields,
                                          UserCredsType type) {
    const auto found = fields.find(type);
    return found == fields.end() ? std::nullopt : std::optional<std::string>(found->second);
}

}  // namespace

AuthOperationsService::AuthOperationsService(Dependencies dependencies) : deps_(std::move(dependencies)) {
    if (!deps_.preferredLanguage) deps_.preferredLanguage = localePreferredLanguage;
}

platform::Task<void> AuthOperationsService::validate(std::map<UserCredsType, std::string> fields) {
    co_await platform::MainActor::isolated();
    const auto operations = deps_.userOperations;
    std::function<void(platform::Continuation<void>)> check = [operations,
                                                               fields](platform::Continuation<void> done) {
        operations->checkAccount(
            credsFieldText(fields, UserCredsType::name), credsFieldText(fields, UserCredsType::email),
            credsFieldText(fields, UserCredsType::password), [done] { done.resume(); },
            [done](const platform::ErrorObject& error, const std::optional<platform::JSONValue>& fieldObject,
                   const std::optional<platform::JSONValue>& technicalMessage) {
                // An error that brought no field object is the transport's or the server's own: as it is.
                if (!fieldObject) return done.resumeThrowing(error);
                done.resumeThrowing(accountCheckError(fieldObject, technicalMessage));
            });
    };
    auto checking = platform::withContinuation<void>(std::move(check));
    co_await std::move(checking);
}

platform::Task<std::string> AuthOperationsService::recoverPassword(std::string email) {
    auto lookup = EmailAuthProvider::fetchIdType(email, deps_.apiClient);
    std::string idType = co_await std::move(lookup);
    auto sending = deps_.apiClient->send(AuthApi::RecoverPassword({std::move(idType), email}));
    const AuthApi::RecoverPasswordResponse answer = co_await std::move(sending);
    co_return answer.recoveryText;
}

platform::Task<UserAuthenticationData> AuthOperationsService::signIn(
    std::shared_ptr<SignInProviding> provider) {
    auto signingIn = provider->signIn(deps_.apiClient);
    AuthApi::AuthResponse response = co_await std::move(signingIn);
    auto completing = completeAuthentication(std::move(response), provider->authType());
    auto authData = co_await std::move(completing);
    co_return authData;
}

AuthApi::SignUpRequestData AuthOperationsService::signUpData(const std::string& userName,
                                                             QZPronoun pronoun) const {
    AuthApi::SignUpRequestData data;
    data.userFirstName = userName;
    data.pronoun = std::string(technicalString(pronoun));
    data.mirevanName = localized("default_bot_name");
    data.mirevanGender = "non-binary";
    data.avatar = AuthApi::SignUpRequestData::AvatarInfo{kDefaultAvatarId, "3d", std::nullopt};
    data.capabilities = deps_.facts.capabilities;
    data.unityBundleVersion = deps_.facts.unityBundleVersion;
    data.clientLocale = deps_.preferredLanguage();
    if (deps_.attributionService) data.advertisingIDs = deps_.attributionService->advertisingIds();
    return data;
}

platform::Task<UserAuthenticationData> AuthOperationsService::signUp(
    std::shared_ptr<SignUpProviding> provider, std::string userName, QZPronoun pronoun) {
    auto signingUp = provider->signUp(deps_.apiClient, signUpData(userName, pronoun));
    AuthApi::AuthResponse response = co_await std::move(signingUp);
    if (deps_.attributionService) deps_.attributionService->track(AttributionEvent::signUp);
    auto completing = completeAuthentication(std::move(response), provider->authType());
    auto authData = co_await std::move(completing);
    co_return authData;
}

platform::Task<void> AuthOperationsService::restartSession() {
    const auto session = deps_.sessionService;
    std::function<void(platform::Continuation<void>)> wait = [session](platform::Continuation<void> done) {
        // The first of "started again" and "start given up" answers; the other's observation goes.
        auto observations = std::make_shared<std::vector<platform::DisposablePtr>>();
        auto finish = [observations] {
            for (const auto& observation : *observations)
                if (observation) observation->dispose();
        };
        observations->push_back(
            session->startFailures().observeValues([done, finish](platform::ErrorObject error) {
                finish();
                done.resumeThrowing(std::move(error));
            }));
        observations->push_back(session->restartSession().startWithValues([done, finish](platform::Void) {
            finish();
            done.resume();
        }));
    };
    auto waiting = platform::withContinuation<void>(std::move(wait));
    auto limited = platform::withTimeout(deps_.restartTimeout, std::move(waiting));
    co_await std::move(limited);
}

platform::Task<UserAuthenticationData> AuthOperationsService::completeAuthentication(
    AuthApi::AuthResponse response, UserAuthenticationData::AuthType authType) {
    co_await platform::MainActor::isolated();
    deps_.sessionService->innerLogout();
    UserAuthenticationData authData{Identifier<User>(response.credentials.userId), std::move(authType),
                                    response.credentials.authToken};
    const bool changed = deps_.identityService->setUser(authData);
    if (changed) {
        std::exception_ptr failure;
        try {
            auto restarting = restartSession();
            co_await std::move(restarting);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            // The device was wiped for the new user; a session that never started leaves nobody
            // signed in rather than credentials no session serves.
            LogError("The session did not start after the sign-in; the new credentials are removed",
                     LogCategoryFlag::authentication);
            deps_.identityService->deleteUser();
            std::rethrow_exception(failure);
        }
    }
    saveExperiments(response.credentials.userId, response);
    co_return authData;
}

void AuthOperationsService::saveExperiments(const std::string& userId,
                                            const AuthApi::AuthResponse& response) {
    const auto experiments = response.experiments.value();
    if (!experiments || !deps_.experimentsStorageFactory) return;
    std::error_code ignored;
    for (const auto& entry :
         std::filesystem::directory_iterator(deps_.experimentsStorageFactory->diskCache, ignored))
        std::filesystem::remove_all(entry.path(), ignored);
    try {
        FileExperimentsConfigStorage storage(userId, deps_.experimentsStorageFactory->diskCache);
        storage.save(ExperimentsConfig::make(*experiments, Experiments::ConfigLoadSource::login));
    } catch (const std::exception& error) {
        const std::string what = error.what();
        LogWarn([what] { return "The experiments of the sign-in are not kept: " + what; });
    }
}

}  // namespace mirevan

#include <Services/IdentityApp.h>
#include <Services/IdentityAuth.h>

#include <Net/URLSession.h>
#include <Runtime/Clock.h>
#include <Runtime/Diagnostics.h>
#include <Runtime/DispatchQueue.h>
#include <Runtime/Guard.h>
#include <Security/Keychain.h>

#include <nlohmann/json.hpp>

namespace platform::services {

namespace {

using nlohmann::json;

constexpr const char* kCurrentUserAccount = "currentUser";

ErrorObject identityError(std::int64_t code, std::string description) {
    return ErrorObject(IdentityAuth::errorDomain, code,
                       {{std::string(kLocalizedDescriptionKey), std::move(description)}});
}

security::Keychain userKeychain(const std::string& appName) {
    return security::Keychain("identity." + appName);
}

std::string identityText(const json& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

json keptIdentityUserJSON(const IdentityUser& user) {
    return {{"uid", user.uid},
            {"email", user.email},
            {"provider_id", user.providerId},
            {"id_token", user.idToken},
            {"expires_at", user.expiresAt}};
}

std::optional<IdentityUser> keptIdentityUser(const json& kept) {
    if (!kept.is_object() || identityText(kept, "uid").empty()) return std::nullopt;
    const auto expiry = kept.find("expires_at");
    return IdentityUser{identityText(kept, "uid"), identityText(kept, "email"),
                        identityText(kept, "provider_id"), identityText(kept, "id_token"),
                        expiry != kept.end() && expiry->is_number() ? expiry->get<double>() : 0};
}

// The service's answer to a credential: the user it signs in, or why not.
std::pair<std::optional<IdentityUser>, std::optional<ErrorObject>> userFromAnswer(
    const net::URLSessionTaskResult& result) {
    if (result.error)
        return {std::nullopt,
                identityError(IdentityAuth::networkError, result.error->localizedDescription())};
    const int status = result.response ? result.response->statusCode : 0;
    const std::string body(result.data.bytes().begin(), result.data.bytes().end());
    const json answer = json::parse(body, nullptr, false);
    if (status != 200) {
        const json error = answer.is_object() ? answer.value("error", json::object()) : json::object();
        const std::string message = identityText(error, "message");
        return {std::nullopt,
                identityError(status >= 400 && status < 500 ? IdentityAuth::invalidCredential
                                                            : IdentityAuth::internalError,
                              message.empty() ? "The identity service refused the credential" : message)};
    }
    IdentityUser user{identityText(answer, "local_id"), identityText(answer, "email"),
                      identityText(answer, "provider_id"), identityText(answer, "id_token"), 0};
    const auto lifetime = answer.is_object() ? answer.find("expires_in") : answer.end();
    if (user.uid.empty() || user.idToken.empty() || lifetime == answer.end() || !lifetime->is_number())
        return {std::nullopt,
                identityError(IdentityAuth::internalError, "The identity service answered without a user")};
    user.expiresAt = Clock::shared()->now() + lifetime->get<double>();
    return {user, std::nullopt};
}

}  // namespace

IdentityCredential IdentityCredential::apple(std::string identityToken, std::string rawNonce) {
    return {"apple.com", std::move(identityToken), std::move(rawNonce), std::nullopt};
}

IdentityCredential IdentityCredential::google(std::string idToken, std::string accessToken) {
    return {"google.com", std::move(idToken), std::nullopt, std::move(accessToken)};
}

IdentityAuth::IdentityAuth(std::weak_ptr<IdentityApp> app) : app_(std::move(app)) {}

void IdentityAuth::signIn(const IdentityCredential& credential, UserCompletion completion) {
    const auto app = app_.lock();
    if (!app) return;
    json body = {{"provider_id", credential.providerId},
                 {"id_token", credential.idToken},
                 {"api_key", app->options().apiKey}};
    if (credential.rawNonce) body["raw_nonce"] = *credential.rawNonce;
    if (credential.accessToken) body["access_token"] = *credential.accessToken;
    net::URLRequest request(app->options().serviceURL.appendingPathComponent("sign_in_with_idp"));
    request.httpMethod = "POST";
    request.setValue("application/json", "Content-Type");
    request.httpBody = Data(body.dump());
    const std::weak_ptr<IdentityApp> weak = app_;
    auto task = net::URLSession::shared()->dataTask(
        std::move(request), [weak, completion = std::move(completion)](net::URLSessionTaskResult result) {
            auto outcome = userFromAnswer(result);
            DispatchQueue::main()->async(weak, [outcome = std::move(outcome), completion](IdentityApp& app) {
                if (outcome.first) {
                    try {
                        userKeychain(app.name())
                            .set(keptIdentityUserJSON(*outcome.first).dump(), kCurrentUserAccount);
                    } catch (const std::exception& error) {
                        reportDiagnostic(DiagnosticLevel::error,
                                         std::string("The identity user cannot be kept: ") + error.what());
                        return completion(std::nullopt, identityError(internalError, error.what()));
                    }
                }
                completion(outcome.first, outcome.second);
            });
        });
    task->resume();
}

std::optional<IdentityUser> IdentityAuth::currentUser() const {
    const auto app = app_.lock();
    if (!app) return std::nullopt;
    const auto kept = userKeychain(app->name()).string(kCurrentUserAccount);
    return kept ? keptIdentityUser(json::parse(*kept, nullptr, false)) : std::nullopt;
}

void IdentityAuth::idToken(TokenCompletion completion) const {
    const auto user = currentUser();
    std::optional<std::string> token;
    std::optional<ErrorObject> error;
    if (!user)
        error = identityError(noSignedInUser, "No user is signed in");
    else if (Clock::shared()->now() >= user->expiresAt)
        error = identityError(userTokenExpired, "The user's ID token has expired; sign in again");
    else
        token = user->idToken;
    DispatchQueue::main()->async(
        [completion = std::move(completion), token, error] { completion(token, error); });
}

void IdentityAuth::signOut() {
    if (const auto app = app_.lock()) userKeychain(app->name()).remove(kCurrentUserAccount);
}

}  // namespace platform::services

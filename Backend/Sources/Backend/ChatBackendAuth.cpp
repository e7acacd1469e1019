#include "Backend/ChatBackendAuth.h"
#include "Backend/FormParts.h"
#include "Backend/IdentityProvider.h"
#include "Backend/JsonInput.h"
#include "Backend/PasswordHash.h"

#include <Runtime/Clock.h>
#include <Runtime/Guard.h>

#include <sodium.h>
#include <nlohmann/json.hpp>

#include <algorithm>

namespace mirevan::backend {

using nlohmann::json;

namespace {

constexpr int kAuthBadRequest = 3;

double authNow() {
    return platform::Clock::shared()->now();
}

Response authError(int status, const std::string& message, const std::string& technical = {}) {
    json body = {{"error_code", kAuthBadRequest}, {"error_message", message}};
    if (!technical.empty()) body["technical_message"] = technical;
    return Response::json(status, body.dump());
}

// A JSON object body whose listed members are all texts; nothing otherwise.
std::optional<json> textsBody(const Request& request, std::initializer_list<const char*> required) {
    json body = parseUntrusted(request.body, 8);
    if (!body.is_object()) return std::nullopt;
    for (const char* key : required)
        if (!body.contains(key) || !body[key].is_string()) return std::nullopt;
    return body;
}

bool looksLikeEmail(const std::string& text) {
    const auto at = text.find('@');
    return text.size() <= 254 && at != std::string::npos && at > 0 &&
           text.find('@', at + 1) == std::string::npos && text.find('.', at) != std::string::npos &&
           text.back() != '.' &&
           std::none_of(text.begin(), text.end(), [](unsigned char c) { return c <= ' '; });
}

std::string partText(const std::map<std::string, FormPart>& parts, const char* name) {
    const auto found = parts.find(name);
    return found == parts.end() ? std::string() : found->second.body;
}

// 422 with one message per refused form field, as the sign-up's error payload reads them.
Response fieldsRefused(const json& fields) {
    return Response::json(422, json{{"error_code", "invalid_fields"},
                                    {"error_message", "Check the highlighted fields"},
                                    {"technical_message", "invalid fields: " + fields.dump()},
                                    {"fields", fields}}
                                   .dump());
}

// The record parts every sign-up carries, checked; the field messages of what fails.
json recordFieldErrors(const std::map<std::string, FormPart>& parts) {
    json fields = json::object();
    const std::string firstName = partText(parts, "user_first_name");
    if (firstName.empty() || firstName.size() > 100)
        fields["user_first_name"] = "Enter a name of 1 to 100 characters";
    const std::string botName = partText(parts, "mirevan_name");
    if (botName.empty() || botName.size() > 100)
        fields["mirevan_name"] = "Enter a name of 1 to 100 characters";
    return fields;
}

AuthAccounts::NewAccount recordAccount(const std::map<std::string, FormPart>& parts) {
    AuthAccounts::NewAccount account;
    account.firstName = partText(parts, "user_first_name");
    account.botName = partText(parts, "mirevan_name");
    account.botGender = partText(parts, "mirevan_gender");
    account.pronoun = partText(parts, "pronoun");
    return account;
}

}  // namespace

ChatBackendAuth::ChatBackendAuth(std::shared_ptr<AuthAccounts> accounts,
                                 std::shared_ptr<const IdentityProvider> identity, AuthLimits limits,
                                 std::function<void(const Mail&)> onMail)
    : accounts_(std::move(accounts)),
      identity_(std::move(identity)),
      limits_(limits),
      onMail_(std::move(onMail)) {}

void ChatBackendAuth::installRoutes(HandlerTable& routes) {
    const std::weak_ptr<ChatBackendAuth> weak = weak_from_this();
    const auto bind = [weak](Response (ChatBackendAuth::*member)(const Request&)) {
        return platform::guardOr(weak, Response::drop(), member);
    };
    routes.on("POST", "auth/sign_in/actions/get_auth_type", bind(&ChatBackendAuth::authType));
    routes.on("POST", "auth/sign_in/actions/auth_by_password", bind(&ChatBackendAuth::passwordSignIn));
    routes.on("POST", "auth/sign_in/actions/auth_by_single_use_token", bind(&ChatBackendAuth::tokenSignIn));
    routes.on("POST", "auth/sign_in/actions/auth_by_firebase_token", bind(&ChatBackendAuth::externalSignIn));
    routes.on("POST", "auth/sign_in/actions/recover_password", bind(&ChatBackendAuth::recoverPassword));
    routes.on("POST", "auth/actions/sign_up", bind(&ChatBackendAuth::passwordSignUp));
    routes.on("POST", "auth/actions/sign_up/firebase_sign_up", bind(&ChatBackendAuth::externalSignUp));
}

std::optional<Response> ChatBackendAuth::limited(Limit kind, const Request& request) {
    const AuthLimits::Rate rate = kind == Limit::lookup     ? limits_.lookups
                                  : kind == Limit::check    ? limits_.checks
                                  : kind == Limit::recovery ? limits_.recoveries
                                                            : limits_.tokenSignIns;
    const double now = authNow();
    std::lock_guard lock(mutex_);
    auto& times = requests_[{kind, request.header("X-Device-Id").value_or("")}];
    while (!times.empty() && times.front() <= now - rate.window) times.pop_front();
    if (static_cast<int>(times.size()) >= rate.count)
        return authError(429, "Too many attempts. Try again later.", "rate limited");
    times.push_back(now);
    return std::nullopt;
}

Response ChatBackendAuth::authType(const Request& request) {
    if (auto refused = limited(Limit::lookup, request)) return *refused;
    const auto body = textsBody(request, {"id_string"});
    if (!body) return authError(400, "Expected {\"id_string\"}");
    const std::string email = (*body)["id_string"].get<std::string>();
    if (!looksLikeEmail(email)) return authError(400, "Please enter correct email", "not an e-mail address");
    const auto found = accounts_->byEmail(email);
    const bool password = found && !found->passwordHash.empty();
    return Response::json(
        200, json{{"auth_type", password ? "password" : "unknown"}, {"id_type", "email"}}.dump());
}

Response ChatBackendAuth::passwordSignIn(const Request& request) {
    const auto body = textsBody(request, {"id_type", "id_string", "password"});
    if (!body) return authError(400, "Expected {\"id_type\", \"id_string\", \"password\"}");
    const auto found = accounts_->byEmail((*body)["id_string"].get<std::string>());
    if (!found || found->passwordHash.empty() || (*body)["id_type"] != "email")
        return authError(401, "Wrong e-mail or password", "invalid credentials");

    const Response lockedOut =
        authError(429, "Too many wrong passwords. Try again in 15 minutes.", "account locked");
    {
        std::lock_guard lock(mutex_);
        if (locks_[found->userId].lockedUntil > authNow()) return lockedOut;
    }
    // The hash is checked outside the lock: it takes a while by design.
    const bool matches = passwordMatches(found->passwordHash, (*body)["password"].get<std::string>());
    {
        std::lock_guard lock(mutex_);
        Lock& state = locks_[found->userId];
        if (state.lockedUntil > authNow()) return lockedOut;
        if (!matches) {
            if (++state.wrong < limits_.wrongPasswords)
                return authError(401, "Wrong e-mail or password", "invalid credentials");
            state = {0, authNow() + limits_.lockout};
            return lockedOut;
        }
        state = {};
    }
    const auto answer = accounts_->signIn(found->userId);
    if (!answer) return authError(401, "Wrong e-mail or password", "invalid credentials");
    return Response::json(200, answer->dump());
}

Response ChatBackendAuth::tokenSignIn(const Request& request) {
    if (auto refused = limited(Limit::tokenSignIn, request)) return *refused;
    const auto body = textsBody(request, {"single_use_token"});
    if (!body) return authError(400, "Expected {\"single_use_token\"}");
    const std::string key = IdentityProvider::sha256Hex((*body)["single_use_token"].get<std::string>());
    std::string userId;
    {
        std::lock_guard lock(mutex_);
        const auto found = singleUse_.find(key);
        if (found != singleUse_.end()) {
            if (found->second.expires > authNow()) userId = found->second.userId;
            singleUse_.erase(found);  // used or expired: never again
        }
    }
    const auto answer = userId.empty() ? std::nullopt : accounts_->signIn(userId);
    if (!answer) return authError(401, "This sign-in link has expired or was already used", "invalid token");
    return Response::json(200, answer->dump());
}

Response ChatBackendAuth::externalSignIn(const Request& request) {
    if (auto refused = limited(Limit::tokenSignIn, request)) return *refused;
    const auto body = textsBody(request, {"firebase_token", "firebase_project_id"});
    if (!body) return authError(400, "Expected {\"firebase_token\", \"firebase_project_id\"}");
    const auto identity = (*body)["firebase_project_id"] == IdentityProvider::projectId
                              ? identity_->verifyIdToken((*body)["firebase_token"].get<std::string>())
                              : std::nullopt;
    if (!identity) return authError(401, "The sign-in has expired. Try again.", "invalid ID token");
    const auto found = accounts_->byIdentity(identity->localId);
    const auto answer = found ? accounts_->signIn(found->userId) : std::nullopt;
    return Response::json(200, answer ? answer->dump() : "{}");  // {}: no account yet, sign up
}

Response ChatBackendAuth::recoverPassword(const Request& request) {
    if (auto refused = limited(Limit::recovery, request)) return *refused;
    const auto body = textsBody(request, {"id_type", "id_string"});
    if (!body) return authError(400, "Expected {\"id_type\", \"id_string\"}");
    const std::string email = (*body)["id_string"].get<std::string>();
    // The same answer whether or not the address has an account.
    const json answer = {{"recovery_text", "We sent a sign-in link to " + email + "."}};
    const auto found = accounts_->byEmail(email);
    if (!found || found->passwordHash.empty()) return Response::json(200, answer.dump());

    const std::string token = issueSingleUseToken(found->userId);
    Mail mail{email, "Sign in to Mirevan", {}, "mirevan://login?single_use_token=" + token};
    mail.body = "Tap the link to sign in, then set a new password in the settings:\n" + mail.link +
                "\nThe link works once, within 10 minutes.\n";
    {
        std::lock_guard lock(mutex_);
        mails_.push_back(mail);
    }
    if (onMail_) onMail_(mail);
    return Response::json(200, answer.dump());
}

Response ChatBackendAuth::passwordSignUp(const Request& request) {
    const auto parts = formParts(request);
    if (!parts) return authError(400, "Expected a multipart form");
    json fields = recordFieldErrors(*parts);
    AuthAccounts::NewAccount account = recordAccount(*parts);
    account.email = partText(*parts, "email");
    account.password = partText(*parts, "password");
    if (!looksLikeEmail(account.email))
        fields["email"] = "Please enter correct email";
    else if (accounts_->byEmail(account.email))
        fields["email"] = "This e-mail address is already in use";
    if (account.password.size() < 8 || account.password.size() > 128)
        fields["password"] = "Password must contain at least 8 characters.";
    if (!fields.empty()) return fieldsRefused(fields);
    const auto answer = accounts_->signUp(account);
    if (!answer) return fieldsRefused({{"email", "This e-mail address is already in use"}});
    return Response::json(200, answer->dump());
}

Response ChatBackendAuth::externalSignUp(const Request& request) {
    const auto parts = formParts(request);
    if (!parts) return authError(400, "Expected a multipart form");
    const auto identity = partText(*parts, "firebase_project_id") == IdentityProvider::projectId
                              ? identity_->verifyIdToken(partText(*parts, "firebase_token"))
                              : std::nullopt;
    if (!identity) return authError(401, "The sign-in has expired. Try again.", "invalid ID token");
    const json fields = recordFieldErrors(*parts);
    if (!fields.empty()) return fieldsRefused(fields);
    AuthAccounts::NewAccount account = recordAccount(*parts);
    account.identity = identity->localId;
    // The provider's address joins the account unless another account uses it already.
    if (looksLikeEmail(identity->email) && !accounts_->byEmail(identity->email))
        account.email = identity->email;
    const auto answer = accounts_->signUp(account);
    if (!answer) return authError(409, "This account already exists. Log in instead.", "identity taken");
    return Response::json(200, answer->dump());
}

std::vector<Mail> ChatBackendAuth::mails() const {
    std::lock_guard lock(mutex_);
    return mails_;
}

std::string ChatBackendAuth::issueSingleUseToken(const std::string& userId) {
    unsigned char bytes[32];
    randombytes_buf(bytes, sizeof bytes);
    std::string token(sodium_base64_encoded_len(sizeof bytes, sodium_base64_VARIANT_URLSAFE_NO_PADDING),
                      '\0');
    sodium_bin2base64(token.data(), token.size(), bytes, sizeof bytes,
                      sodium_base64_VARIANT_URLSAFE_NO_PADDING);
    token.pop_back();
    const double now = authNow();
    std::lock_guard lock(mutex_);
    std::erase_if(singleUse_, [now](const auto& entry) { return entry.second.expires <= now; });
    singleUse_[IdentityProvider::sha256Hex(token)] = {userId, now + limits_.singleUseTokenLifetime};
    return token;
}

}  // namespace mirevan::backend

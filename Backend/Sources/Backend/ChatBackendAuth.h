#pragma once

#include "Backend/HandlerTable.h"

#include <nlohmann/json_fwd.hpp>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace mirevan::backend {

class IdentityProvider;
struct ChatAccount;

// A mail the backend sent; tests read the one-time link out of it.
struct Mail {
    std::string to;
    std::string subject;
    std::string body;
    std::string link;
};

// The brute-force limits of the sign-in routes.
struct AuthLimits {
    struct Rate {
        int count = 0;
        double window = 0;  // seconds
    };
    // Wrong passwords in a row after which an account is locked, and for how long.
    int wrongPasswords = 5;
    double lockout = 15 * 60;
    // Requests per device ("X-Device-Id") within a window.
    Rate lookups{20, 60};
    Rate checks{20, 60};
    Rate recoveries{5, 15 * 60};
    Rate tokenSignIns{10, 15 * 60};
    double singleUseTokenLifetime = 10 * 60;
};

// What the auth routes need of the accounts; the chat backend answers over its users. Every call
// takes the accounts' own lock; none is made while the auth routes hold theirs.
class AuthAccounts {
public:
    struct Found {
        std::string userId;
        std::string passwordHash;  // empty: the account has no password
    };
    struct NewAccount {
        std::string firstName;
        std::string email;     // empty: none
        std::string password;  // empty: none; hashed by the accounts
        std::string botName;
        std::string botGender;
        std::string pronoun;
        std::string identity;  // the external identity's local id; empty: none
    };

    virtual ~AuthAccounts() = default;
    virtual std::optional<Found> byEmail(const std::string& email) const = 0;
    virtual std::optional<Found> byIdentity(const std::string& localId) const = 0;
    // The sign-in answer of the user (credentials and experiments); a user without a token gets a
    // new one. Nothing when the user is gone.
    virtual std::optional<nlohmann::json> signIn(const std::string& userId) = 0;
    // Makes the account and answers as a sign-in; nothing when its e-mail or identity is taken.
    virtual std::optional<nlohmann::json> signUp(const NewAccount& account) = 0;
};

// The unauthorized auth routes: "auth/sign_in/actions/get_auth_type", "auth_by_password",
// "auth_by_single_use_token", "auth_by_firebase_token", "recover_password" (a mail with a one-time
// link), and the multipart sign-ups "auth/actions/sign_up" and "auth/actions/sign_up/firebase_sign_up".
// An unknown external identity signs in as {}; a bad ID token, audience or expiry is 401. After
// `wrongPasswords` wrong passwords in a row an account answers 429 for `lockout` seconds; lookups,
// checks, recoveries and token sign-ins are limited per device (429). Single-use tokens are 32
// random bytes, kept only as their hash, valid once for `singleUseTokenLifetime`. Held by a
// shared_ptr; safe from any thread.
class ChatBackendAuth : public std::enable_shared_from_this<ChatBackendAuth> {
public:
    enum class Limit { lookup, check, recovery, tokenSignIn };

    ChatBackendAuth(std::shared_ptr<AuthAccounts> accounts, std::shared_ptr<const IdentityProvider> identity,
                    AuthLimits limits, std::function<void(const Mail&)> onMail);

    void installRoutes(HandlerTable& routes);

    // Counts a request of `device` against its limit: the 429 answer when it is over.
    std::optional<Response> limited(Limit kind, const Request& request);

    // --- test controls
    std::vector<Mail> mails() const;
    // A single-use token for the user, as a recovery mail would carry.
    std::string issueSingleUseToken(const std::string& userId);

private:
    struct Lock {
        int wrong = 0;
        double lockedUntil = 0;
    };
    struct SingleUse {
        std::string userId;
        double expires = 0;
    };

    Response passwordSignIn(const Request& request);
    Response tokenSignIn(const Request& request);
    Response externalSignIn(const Request& request);
    Response recoverPassword(const Request& request);
    Response authType(const Request& request);
    Response passwordSignUp(const Request& request);
    Response externalSignUp(const Request& request);

    std::shared_ptr<AuthAccounts> accounts_;
    std::shared_ptr<const IdentityProvider> identity_;
    AuthLimits limits_;
    std::function<void(const Mail&)> onMail_;

    mutable std::mutex mutex_;
    std::map<std::string, Lock> locks_;                                     // by user id
    std::map<std::pair<Limit, std::string>, std::deque<double>> requests_;  // by kind and device
    std::map<std::string, SingleUse> singleUse_;                            // by the token's hash
    std::vector<Mail> mails_;
};

}  // namespace mirevan::backend

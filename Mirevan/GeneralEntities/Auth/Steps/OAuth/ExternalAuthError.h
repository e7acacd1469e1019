#pragma once

#include <Runtime/Error.h>

#include <string>

namespace mirevan {

// How an Apple or Google sign-in ended without an account.
class ExternalAuthError : public platform::Error {
public:
    enum class Kind { signUpRequired, cancelled, unknown };

    // The identity is valid but no account has it; the token is for the sign-up.
    static ExternalAuthError signUpRequired(std::string firebaseToken) {
        return ExternalAuthError(Kind::signUpRequired, std::move(firebaseToken));
    }
    static ExternalAuthError cancelled() { return ExternalAuthError(Kind::cancelled, {}); }
    static ExternalAuthError unknown() { return ExternalAuthError(Kind::unknown, {}); }

    Kind kind;
    std::string firebaseToken;

private:
    ExternalAuthError(Kind kind, std::string token)
        : platform::Error(kind == Kind::signUpRequired ? "Sign-up required"
                          : kind == Kind::cancelled    ? "The sign-in was cancelled"
                                                       : "The sign-in could not be completed"),
          kind(kind),
          firebaseToken(std::move(token)) {}
};

}  // namespace mirevan

#pragma once

#include <Core/JSONCoding.h>

#include <optional>
#include <string>

namespace mirevan {

// The stored credentials of the signed-in user.
struct UserAuthenticationData {
    enum class Kind { firebase, basic, token };
    friend constexpr auto codingRawValues(Kind) {
        return platform::rawValues<Kind>({{Kind::firebase, "firebase"}, {Kind::basic, "basic"}, {Kind::token, "token"}});
    }

    // How the user signed in; a firebase sign-in carries its provider payload.
    struct AuthType {
        Kind kind = Kind::token;
        std::optional<std::string> payload;

        template <class Coder> void coding(Coder& c) {
            c("kind", kind);
            c("payload", payload);
        }
        friend bool operator==(const AuthType&, const AuthType&) = default;
    };

    std::string userID;
    AuthType authType;
    std::string accessToken;

    template <class Coder> void coding(Coder& c) {
        c("userID", userID);
        c("authType", authType);
        c("accessToken", accessToken);
    }
    friend bool operator==(const UserAuthenticationData&, const UserAuthenticationData&) = default;
};

}  // namespace mirevan

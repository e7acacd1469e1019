#pragma once

#include <CommonTypes/Identifier.h>
#include <Core/Coding.h>

#include <string>
#include <variant>

namespace mirevan {

struct User;

// The external sign-in provider behind a set of credentials.
enum class ExternalAuthType { apple, google };

// The signed-in user's credentials as the keychain keeps them.
struct UserAuthenticationData {
    struct Firebase {
        ExternalAuthType provider;
        friend bool operator==(const Firebase&, const Firebase&) = default;
    };
    struct Basic {
        friend bool operator==(const Basic&, const Basic&) = default;
    };
    struct Token {
        friend bool operator==(const Token&, const Token&) = default;
    };
    // How the credentials were obtained.
    using AuthType = std::variant<Firebase, Basic, Token>;

    Identifier<User> userID;
    AuthType authType;
    std::string accessToken;

    friend bool operator==(const UserAuthenticationData&, const UserAuthenticationData&) = default;

    template <class Coder>
    void coding(Coder& c) {
        c("userID", userID);
        c("authType", authType);
        c("accessToken", accessToken);
    }
};

}  // namespace mirevan

// {"apple":{}} or {"google":{}}; exactly one known key.
template <>
struct platform::Coding<mirevan::ExternalAuthType> {
    static std::string typeName() { return "ExternalAuthType"; }
    static mirevan::ExternalAuthType decode(const Decoder& decoder);
    static void encode(Encoder& encoder, mirevan::ExternalAuthType value);
};

// {"basic":{}}, {"token":{}} or {"firebase":{"_0":<ExternalAuthType>}}; exactly one known key.
template <>
struct platform::Coding<mirevan::UserAuthenticationData::AuthType> {
    static std::string typeName() { return "AuthType"; }
    static mirevan::UserAuthenticationData::AuthType decode(const Decoder& decoder);
    static void encode(Encoder& encoder, const mirevan::UserAuthenticationData::AuthType& value);
};

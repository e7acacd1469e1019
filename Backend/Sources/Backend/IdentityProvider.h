#pragma once

#include "Backend/HandlerTable.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace mirevan::backend {

// An identity a valid ID token names.
struct VerifiedIdentity {
    std::string localId;   // the identity service's user id, stable per provider account
    std::string email;     // may be empty
    std::string provider;  // "apple.com" or "google.com"
};

// The external identity service and the two sign-in providers behind it, as a local double. Every
// token is compact ("header.claims.signature", base64url without padding) and signed with one
// Ed25519 key. The flow the app's clients follow:
//   POST "/identity/v1/apple/authorize" {"email", "nonce"} → {"identity_token"}: the provider's
//     credential; "nonce" is the SHA-256 hex of the raw nonce and is carried in the token;
//   POST "/identity/v1/google/authorize" {"email", "client_id"} → {"id_token", "access_token"};
//   POST "/identity/v1/sign_in_with_idp" {"provider_id", "id_token", "raw_nonce" (Apple) or
//     "access_token" (Google)} → {"local_id", "email", "provider_id", "id_token", "expires_in"}: the
//     credential traded for the service's own ID token, for the project "mirevan-auth", valid 1 h.
// A credential that fails its signature, issuer, audience, expiry or nonce is refused with 400 and
// {"error": {"code", "message"}}. Times are the platform clock's. Held by a shared_ptr; safe from any
// thread.
class IdentityProvider : public std::enable_shared_from_this<IdentityProvider> {
public:
    static constexpr const char* projectId = "mirevan-auth";
    static constexpr const char* googleClientId = "mirevan-auth.apps.local";
    static constexpr const char* appleServiceId = "org.mirevan.app";
    static constexpr double idTokenLifetime = 3600;
    static constexpr double credentialLifetime = 600;

    // A new signing key; with `keyFile`, the key kept there (made and written on first use), so that
    // ID tokens stay valid across runs.
    explicit IdentityProvider(const std::filesystem::path& keyFile = {});

    // The routes hold the provider weakly: once it is gone they drop the connection.
    void installRoutes(HandlerTable& routes) const;

    // The identity an ID token of this service names, when it is well signed, for `audience` and
    // not expired; nothing otherwise.
    std::optional<VerifiedIdentity> verifyIdToken(const std::string& token,
                                                  const std::string& audience = projectId) const;

    // --- test controls
    // The provider credentials the authorize routes hand out.
    std::string appleIdentityToken(const std::string& email, const std::string& nonceHash) const;
    std::string googleIdToken(const std::string& email, const std::string& clientId = googleClientId) const;
    // An ID token of this service for the provider account of `email`.
    std::string idToken(const std::string& provider, const std::string& email) const;
    // A token with any claims, signed with this service's key.
    std::string sign(const nlohmann::json& claims) const;
    // The lower-case hex SHA-256 of a text, as nonces are carried.
    static std::string sha256Hex(const std::string& text);

private:
    std::optional<nlohmann::json> signedClaims(const std::string& token) const;
    std::string idTokenFor(const std::string& provider, const std::string& subject,
                           const std::string& email) const;

    std::array<unsigned char, 32> publicKey_{};
    std::array<unsigned char, 64> secretKey_{};
};

}  // namespace mirevan::backend

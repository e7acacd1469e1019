#include "Backend/IdentityProvider.h"
#include "Backend/DurableFile.h"
#include "Backend/JsonInput.h"

#include <Runtime/Clock.h>
#include <Runtime/Guard.h>

#include <sodium.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <stdexcept>

namespace mirevan::backend {

using nlohmann::json;

namespace {

constexpr const char* kIdentityIssuer = "mirevan-identity";
constexpr const char* kAppleIssuer = "appleid.local";
constexpr const char* kGoogleIssuer = "accounts.google.local";
constexpr const char* kAppleProvider = "apple.com";
constexpr const char* kGoogleProvider = "google.com";

std::string base64url(const unsigned char* bytes, std::size_t count) {
    const std::size_t size = sodium_base64_encoded_len(count, sodium_base64_VARIANT_URLSAFE_NO_PADDING);
    std::string out(size, '\0');
    sodium_bin2base64(out.data(), size, bytes, count, sodium_base64_VARIANT_URLSAFE_NO_PADDING);
    out.resize(size - 1);  // the terminating zero
    return out;
}

std::string base64url(const std::string& text) {
    return base64url(reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

std::optional<std::string> fromBase64url(const std::string& text) {
    std::string out(text.size(), '\0');
    std::size_t length = 0;
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(), text.size(),
                          nullptr, &length, nullptr, sodium_base64_VARIANT_URLSAFE_NO_PADDING) != 0)
        return std::nullopt;
    out.resize(length);
    return out;
}

std::string hexOf(const unsigned char* bytes, std::size_t count) {
    std::string out(count * 2 + 1, '\0');
    sodium_bin2hex(out.data(), out.size(), bytes, count);
    out.pop_back();
    return out;
}

double nowSeconds() {
    return platform::Clock::shared()->now();
}

std::string textAt(const json& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

Response identityError(const std::string& message) {
    return Response::json(400, json{{"error", {{"code", 400}, {"message", message}}}}.dump());
}

// The provider's stable subject for an account e-mail (the double has one account per address).
std::string subjectFor(const char* provider, const std::string& email) {
    return IdentityProvider::sha256Hex(std::string(provider) + ":" + email).substr(0, 21);
}

bool isLive(const json& claims) {
    const auto expiry = claims.find("exp");
    return expiry != claims.end() && expiry->is_number() && nowSeconds() < expiry->get<double>();
}

}  // namespace

IdentityProvider::IdentityProvider(const std::filesystem::path& keyFile) {
    if (sodium_init() < 0) throw std::runtime_error("libsodium cannot be initialised");
    std::array<unsigned char, crypto_sign_SEEDBYTES> seed{};
    const auto kept = keyFile.empty() ? std::nullopt : readWhole(keyFile);
    if (kept) {
        std::size_t length = 0;
        if (sodium_hex2bin(seed.data(), seed.size(), kept->data(), kept->size(), "\n", &length, nullptr) !=
                0 ||
            length != seed.size())
            throw std::runtime_error("the identity key in " + keyFile.string() + " cannot be read");
    } else {
        randombytes_buf(seed.data(), seed.size());
        if (!keyFile.empty()) writeDurably(keyFile, hexOf(seed.data(), seed.size()) + "\n", true);
    }
    crypto_sign_seed_keypair(publicKey_.data(), secretKey_.data(), seed.data());
    sodium_memzero(seed.data(), seed.size());
}

std::string IdentityProvider::sha256Hex(const std::string& text) {
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(text.data()), text.size());
    return hexOf(digest, sizeof digest);
}

std::string IdentityProvider::sign(const json& claims) const {
    const std::string signingInput =
        base64url(json{{"alg", "EdDSA"}, {"typ", "JWT"}}.dump()) + "." + base64url(claims.dump());
    unsigned char signature[crypto_sign_BYTES];
    crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char*>(signingInput.data()),
                         signingInput.size(), secretKey_.data());
    return signingInput + "." + base64url(signature, sizeof signature);
}

std::optional<json> IdentityProvider::signedClaims(const std::string& token) const {
    const auto firstDot = token.find('.');
    const auto lastDot = token.rfind('.');
    if (firstDot == std::string::npos || firstDot == lastDot || token.size() > 8192) return std::nullopt;
    const auto signature = fromBase64url(token.substr(lastDot + 1));
    if (!signature || signature->size() != crypto_sign_BYTES) return std::nullopt;
    if (crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature->data()),
                                    reinterpret_cast<const unsigned char*>(token.data()), lastDot,
                                    publicKey_.data()) != 0)
        return std::nullopt;
    const auto claims = fromBase64url(token.substr(firstDot + 1, lastDot - firstDot - 1));
    if (!claims) return std::nullopt;
    json parsed = parseUntrusted(*claims, 8);
    if (!parsed.is_object()) return std::nullopt;
    return parsed;
}

std::string IdentityProvider::idTokenFor(const std::string& provider, const std::string& subject,
                                         const std::string& email) const {
    const double now = std::floor(nowSeconds());
    return sign({{"iss", kIdentityIssuer},
                 {"aud", projectId},
                 {"sub", sha256Hex(provider + ":" + subject).substr(0, 28)},
                 {"email", email},
                 {"provider", provider},
                 {"iat", now},
                 {"exp", now + idTokenLifetime}});
}

std::string IdentityProvider::idToken(const std::string& provider, const std::string& email) const {
    return idTokenFor(provider, subjectFor(provider.c_str(), email), email);
}

std::string IdentityProvider::appleIdentityToken(const std::string& email,
                                                 const std::string& nonceHash) const {
    const double now = std::floor(nowSeconds());
    return sign({{"iss", kAppleIssuer},
                 {"aud", appleServiceId},
                 {"sub", subjectFor(kAppleProvider, email)},
                 {"email", email},
                 {"nonce", nonceHash},
                 {"iat", now},
                 {"exp", now + credentialLifetime}});
}

std::string IdentityProvider::googleIdToken(const std::string& email, const std::string& clientId) const {
    const double now = std::floor(nowSeconds());
    return sign({{"iss", kGoogleIssuer},
                 {"aud", clientId},
                 {"sub", subjectFor(kGoogleProvider, email)},
                 {"email", email},
                 {"iat", now},
                 {"exp", now + credentialLifetime}});
}

std::optional<VerifiedIdentity> IdentityProvider::verifyIdToken(const std::string& token,
                                                                const std::string& audience) const {
    const auto claims = signedClaims(token);
    if (!claims || textAt(*claims, "iss") != kIdentityIssuer || textAt(*claims, "aud") != audience ||
        !isLive(*claims) || textAt(*claims, "sub").empty())
        return std::nullopt;
    return VerifiedIdentity{textAt(*claims, "sub"), textAt(*claims, "email"), textAt(*claims, "provider")};
}

void IdentityProvider::installRoutes(HandlerTable& routes) const {
    const std::weak_ptr<const IdentityProvider> weak = weak_from_this();
    const auto objectOf = [](const Request& request) {
        json body = parseUntrusted(request.body, 8);
        return body.is_object() ? body : json::object();
    };

    routes.on(
        "POST", "/identity/v1/apple/authorize",
        platform::guardOr(weak, Response::drop(), [objectOf](const IdentityProvider& self, const Request& r) {
            const json body = objectOf(r);
            const std::string email = textAt(body, "email");
            const std::string nonce = textAt(body, "nonce");
            if (email.empty() || nonce.size() != 64) return identityError("INVALID_REQUEST");
            return Response::json(200,
                                  json{{"identity_token", self.appleIdentityToken(email, nonce)}}.dump());
        }));
    routes.on(
        "POST", "/identity/v1/google/authorize",
        platform::guardOr(weak, Response::drop(), [objectOf](const IdentityProvider& self, const Request& r) {
            const json body = objectOf(r);
            const std::string email = textAt(body, "email");
            if (email.empty()) return identityError("INVALID_REQUEST");
            if (textAt(body, "client_id") != googleClientId) return identityError("INVALID_CLIENT");
            unsigned char access[24];
            randombytes_buf(access, sizeof access);
            return Response::json(200, json{{"id_token", self.googleIdToken(email)},
                                            {"access_token", "ya." + base64url(access, sizeof access)}}
                                           .dump());
        }));
    routes.on(
        "POST", "/identity/v1/sign_in_with_idp",
        platform::guardOr(weak, Response::drop(), [objectOf](const IdentityProvider& self, const Request& r) {
            const json body = objectOf(r);
            const std::string provider = textAt(body, "provider_id");
            const auto claims = self.signedClaims(textAt(body, "id_token"));
            if (!claims || !isLive(*claims)) return identityError("INVALID_IDP_RESPONSE");
            if (provider == kAppleProvider) {
                // The credential carries the hash of the nonce; only the app that made the nonce
                // holds the raw text, so a stolen token alone cannot be traded.
                const std::string rawNonce = textAt(body, "raw_nonce");
                if (textAt(*claims, "iss") != kAppleIssuer || textAt(*claims, "aud") != appleServiceId ||
                    rawNonce.empty() || sha256Hex(rawNonce) != textAt(*claims, "nonce"))
                    return identityError("INVALID_IDP_RESPONSE");
            } else if (provider == kGoogleProvider) {
                if (textAt(*claims, "iss") != kGoogleIssuer || textAt(*claims, "aud") != googleClientId)
                    return identityError("INVALID_IDP_RESPONSE");
            } else {
                return identityError("INVALID_PROVIDER_ID");
            }
            const std::string email = textAt(*claims, "email");
            const std::string idToken = self.idTokenFor(provider, textAt(*claims, "sub"), email);
            const auto identity = self.verifyIdToken(idToken);
            return Response::json(200, json{{"local_id", identity->localId},
                                            {"email", email},
                                            {"provider_id", provider},
                                            {"id_token", idToken},
                                            {"expires_in", static_cast<int>(idTokenLifetime)}}
                                           .dump());
        }));
}

}  // namespace mirevan::backend

#include <Mirevan/GeneralEntities/Auth/Steps/OAuth/AppleAuthProvider.h>
#include <Mirevan/GeneralEntities/Auth/Steps/OAuth/ExternalAuthError.h>

#include <Core/Digest.h>
#include <Core/Utf8.h>
#include <Logger/Logger.h>
#include <Runtime/Actor.h>

#include <sys/random.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace mirevan {

namespace {

// Digits, letters and three URL-safe marks; 64 in all, so one letter (W) is left out.
constexpr std::string_view kNonceAlphabet =
    "0123456789ABCDEFGHIJKLMNOPQRSTUVXYZabcdefghijklmnopqrstuvwxyz-._";

std::uint8_t secureRandomByte() {
    std::uint8_t byte = 0;
    if (getrandom(&byte, 1, 0) != 1) {
        std::fprintf(stderr, "Unable to generate nonce. The secure random source failed with status %d\n",
                     errno);
        std::abort();
    }
    return byte;
}

}  // namespace

static_assert(kNonceAlphabet.size() == 64);

AppleAuthProvider::AppleAuthProvider(std::shared_ptr<platform::services::IdentityApp> firebaseApp,
                                     AuthClientFacts facts)
    : ExternalAuthProviding(std::move(facts)), firebaseApp_(std::move(firebaseApp)) {}

std::string AppleAuthProvider::randomNonce(int length) {
    std::string nonce;
    while (static_cast<int>(nonce.size()) < length) {
        std::uint8_t bytes[16];
        for (auto& byte : bytes) byte = secureRandomByte();
        for (const auto byte : bytes)
            if (static_cast<int>(nonce.size()) < length && byte < kNonceAlphabet.size())
                nonce += kNonceAlphabet[byte];
    }
    return nonce;
}

platform::Task<platform::services::IdentityCredential> AppleAuthProvider::getFirebaseCredential() {
    co_await platform::MainActor::isolated();
    // A request still waiting ends as cancelled: its continuation must not be overwritten unresumed.
    finish([](const auto& waiting) { waiting.resumeThrowing(ExternalAuthError::cancelled()); });
    const std::string nonce = randomNonce(32);
    currentNonce_ = nonce;
    platform::services::AppleIdRequest request{{platform::services::AppleIdRequest::Scope::fullName,
                                                platform::services::AppleIdRequest::Scope::email},
                                               platform::sha256Hex(nonce)};
    // Held here until the answer comes, so the controller lives while it runs.
    auto controller =
        std::make_shared<platform::services::AppleIdAuthorizationController>(std::move(request));
    controller->delegate =
        std::static_pointer_cast<platform::services::AppleIdAuthorizationDelegate>(shared_from_this());
    std::function<void(platform::Continuation<platform::services::IdentityCredential>)> start =
        [self = shared_from_this(),
         controller](platform::Continuation<platform::services::IdentityCredential> continuation) {
            self->authorizationContinuation_ = continuation;
            controller->performRequests();
        };
    auto waiting = platform::withContinuation<platform::services::IdentityCredential>(std::move(start));
    auto credential = co_await std::move(waiting);
    co_return credential;
}

void AppleAuthProvider::finish(
    std::function<void(const platform::Continuation<platform::services::IdentityCredential>&)> resume) {
    auto continuation = std::move(authorizationContinuation_);
    authorizationContinuation_.reset();
    currentNonce_.reset();
    if (continuation) resume(*continuation);
}

void AppleAuthProvider::authorizationDidComplete(const platform::services::AppleIdCredential& credential) {
    std::optional<platform::services::IdentityCredential> outcome;
    if (currentNonce_) {
        if (!credential.identityToken) {
            LogError("Unable to fetch identity token", LogCategoryFlag::authentication);
        } else {
            const auto& bytes = credential.identityToken->bytes();
            const std::string token(bytes.begin(), bytes.end());
            if (platform::isValidUTF8(token)) {
                outcome = platform::services::IdentityCredential::apple(token, *currentNonce_);
            } else {
                // The token is a secret: its size tells what went wrong, its bytes stay out of the log.
                const std::size_t size = bytes.size();
                LogError(
                    [size] {
                        return "Unable to serialize token string from data: " + std::to_string(size) +
                               " bytes";
                    },
                    LogCategoryFlag::authentication);
            }
        }
    }
    finish([&outcome](const auto& waiting) {
        if (outcome)
            waiting.resume(*outcome);
        else
            waiting.resumeThrowing(ExternalAuthError::unknown());
    });
}

void AppleAuthProvider::authorizationDidFail(const platform::ErrorObject& error) {
    const std::string description = error.localizedDescription();
    LogError([description] { return description; }, LogCategoryFlag::authentication);
    const bool cancelled =
        error.domain() == platform::services::AppleIdAuthorizationController::errorDomain &&
        error.code() == platform::services::AppleIdAuthorizationController::canceled;
    finish([&](const auto& waiting) {
        if (cancelled)
            waiting.resumeThrowing(ExternalAuthError::cancelled());
        else
            waiting.resumeThrowing(error);
    });
}

}  // namespace mirevan

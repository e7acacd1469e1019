#include <Services/AppleIdAuthorization.h>
#include <Services/ProviderCredentialFetch.h>
#include <Services/SignInSheet.h>

#include <Runtime/Guard.h>

#include <nlohmann/json.hpp>

namespace platform::services {

AppleIdAuthorizationController::AppleIdAuthorizationController(AppleIdRequest request)
    : request_(std::move(request)) {}

void AppleIdAuthorizationController::performRequests() {
    SignInSheet::ask("Sign in with Apple", nullptr,
                     guard(weak_from_this(), &AppleIdAuthorizationController::didAnswerSheet));
}

void AppleIdAuthorizationController::didAnswerSheet(std::optional<std::string> email) {
    if (!email) return fail(canceled, "The sign-in was cancelled.");
    const nlohmann::json body = {{"email", *email}, {"nonce", request_.nonce.value_or("")}};
    fetchProviderCredential(
        "apple/authorize", body.dump(),
        guard(weak_from_this(),
              [email = *email](AppleIdAuthorizationController& self, std::optional<std::string> answer,
                               std::optional<ErrorObject> error) {
                  if (error) return self.fail(failed, error->localizedDescription());
                  const auto parsed = nlohmann::json::parse(*answer, nullptr, false);
                  const auto token = parsed.is_object() ? parsed.find("identity_token") : parsed.end();
                  if (token == parsed.end() || !token->is_string())
                      return self.fail(invalidResponse, "The identity service answered without a token.");
                  AppleIdCredential credential;
                  credential.user = email;
                  credential.email = email;
                  credential.identityToken = Data(token->get<std::string>());
                  if (const auto delegate = self.delegate.lock())
                      delegate->authorizationDidComplete(credential);
              }));
}

void AppleIdAuthorizationController::fail(std::int64_t code, std::string description) {
    const ErrorObject error(errorDomain, code,
                            {{std::string(kLocalizedDescriptionKey), std::move(description)}});
    if (const auto delegate = this->delegate.lock()) delegate->authorizationDidFail(error);
}

}  // namespace platform::services

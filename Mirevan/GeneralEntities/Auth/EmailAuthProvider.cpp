#include <Mirevan/GeneralEntities/Auth/EmailAuthProvider.h>
#include <Mirevan/GeneralEntities/Auth/UserCredsError.h>

#include <Mirevan/Services/Application/Localized.h>

namespace mirevan {

EmailAuthProvider::EmailAuthProvider(EmailAuthCreds creds, AuthClientFacts facts)
    : creds(std::move(creds)), facts_(std::move(facts)) {}

platform::Task<std::string> EmailAuthProvider::fetchIdType(
    std::string email, std::shared_ptr<UnauthorizedApiClientProtocol> apiClient) {
    AuthApi::GetAuthTypeResponse answer;
    try {
        auto lookup = apiClient->send(AuthApi::GetAuthType(email));
        answer = co_await std::move(lookup);
    } catch (const ApiError<>& error) {
        throw UserCredsError(error.technicalMessage, {{UserCredsType::email, error.message.value_or("")}});
    }
    if (answer.authType != AuthApi::GetAuthTypeResponse::AuthType::password)
        throw UserCredsError(std::nullopt,
                             {{UserCredsType::email, localized("onboarding_sign_in_email_error")}});
    co_return answer.idType;
}

platform::Task<AuthApi::AuthResponse> EmailAuthProvider::signIn(
    std::shared_ptr<UnauthorizedApiClientProtocol> apiClient) {
    auto lookup = fetchIdType(creds.email, apiClient);
    std::string idType = co_await std::move(lookup);
    AuthApi::PasswordSignIn request(
        {std::move(idType), creds.email, creds.password, facts_.capabilities, facts_.unityBundleVersion});
    try {
        auto sending = apiClient->send(std::move(request));
        auto response = co_await std::move(sending);
        co_return response;
    } catch (const ApiError<>& error) {
        throw UserCredsError(error.technicalMessage, {{UserCredsType::password, error.message.value_or("")}});
    }
}

platform::Task<AuthApi::AuthResponse> EmailAuthProvider::signUp(
    std::shared_ptr<UnauthorizedApiClientProtocol> apiClient, AuthApi::SignUpRequestData data) {
    auto sending = apiClient->send(AuthApi::PasswordSignUp(creds.email, creds.password, std::move(data)));
    auto response = co_await std::move(sending);
    co_return response;
}

}  // namespace mirevan

#include <Mirevan/GeneralEntities/Auth/ExternalSignUpProvider.h>

namespace mirevan {

platform::Task<AuthApi::AuthResponse> ExternalSignUpProvider::signUp(
    std::shared_ptr<UnauthorizedApiClientProtocol> apiClient, AuthApi::SignUpRequestData data) {
    auto sending = apiClient->send(AuthApi::FirebaseSignUp(firebaseToken, std::move(data)));
    auto response = co_await std::move(sending);
    co_return response;
}

}  // namespace mirevan

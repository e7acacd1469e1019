#include <Mirevan/GeneralEntities/Auth/OnetimeTokenAuthProvider.h>

namespace mirevan {

OnetimeTokenAuthProvider::OnetimeTokenAuthProvider(OnetimeTokenCreds creds, AuthClientFacts facts)
    : creds(std::move(creds)), facts_(std::move(facts)) {}

platform::Task<AuthApi::AuthResponse> OnetimeTokenAuthProvider::signIn(
    std::shared_ptr<UnauthorizedApiClientProtocol> apiClient) {
    auto sending = apiClient->send(
        AuthApi::OnetimeTokenSignIn({creds.token, facts_.capabilities, facts_.unityBundleVersion}));
    auto response = co_await std::move(sending);
    co_return response;
}

}  // namespace mirevan

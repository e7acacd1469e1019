#pragma once

#include <Mirevan/Model/DTO/AuthApi.h>

#include <KeyValueStorage/UserAuthenticationData.h>
#include <MirevanApi/UnauthorizedApiClient.h>
#include <Runtime/Task.h>

#include <memory>

namespace mirevan {

// One way of signing in: it talks to the backend and hands back its answer; storing it is the
// auth operations' work.
class SignInProviding {
public:
    virtual ~SignInProviding() = default;
    // The kind of credentials it yields.
    virtual UserAuthenticationData::AuthType authType() const = 0;
    virtual platform::Task<AuthApi::AuthResponse> signIn(
        std::shared_ptr<UnauthorizedApiClientProtocol> apiClient) = 0;
};

// One way of signing up.
class SignUpProviding {
public:
    virtual ~SignUpProviding() = default;
    virtual UserAuthenticationData::AuthType authType() const = 0;
    virtual platform::Task<AuthApi::AuthResponse> signUp(
        std::shared_ptr<UnauthorizedApiClientProtocol> apiClient, AuthApi::SignUpRequestData data) = 0;
};

}  // namespace mirevan

#pragma once

#include <Core/Data.h>
#include <Core/ErrorObject.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::services {

// The credential a Sign in with Apple hands out.
struct AppleIdCredential {
    std::string user;
    std::optional<std::string> email;
    // The signed identity token (compact, UTF-8); it carries the request's nonce.
    std::optional<Data> identityToken;
};

struct AppleIdRequest {
    enum class Scope { fullName, email };
    std::vector<Scope> requestedScopes;
    // Carried in the identity token as given; apps send the SHA-256 hex of a raw nonce they keep.
    std::optional<std::string> nonce;
};

class AppleIdAuthorizationDelegate {
public:
    virtual ~AppleIdAuthorizationDelegate() = default;
    virtual void authorizationDidComplete(const AppleIdCredential& credential) = 0;
    virtual void authorizationDidFail(const ErrorObject& error) = 0;
};

// Runs one Sign in with Apple: shows the sign-in sheet over the key window (the platform chooses
// where), then asks the local identity service for the signed identity token of the account named
// there. The delegate hears exactly once, on the main thread: the credential, or an error of
// `errorDomain` (`canceled` when the person cancelled, `failed` when the service refused). Nothing
// is heard when the controller is gone before the answer. Main thread.
class AppleIdAuthorizationController : public std::enable_shared_from_this<AppleIdAuthorizationController> {
public:
    static constexpr const char* errorDomain = "AuthorizationErrorDomain";
    enum ErrorCode : std::int64_t { unknown = 1000, canceled = 1001, invalidResponse = 1002, failed = 1004 };

    explicit AppleIdAuthorizationController(AppleIdRequest request);

    std::weak_ptr<AppleIdAuthorizationDelegate> delegate;

    void performRequests();
    const AppleIdRequest& request() const { return request_; }

private:
    void didAnswerSheet(std::optional<std::string> email);
    void fail(std::int64_t code, std::string description);

    AppleIdRequest request_;
};

}  // namespace platform::services

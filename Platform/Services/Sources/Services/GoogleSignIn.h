#pragma once

#include <Core/ErrorObject.h>

#include <functional>
#include <optional>
#include <string>

namespace platform::ui {
class UIViewController;
}

namespace platform::services {

struct GoogleSignInConfiguration {
    std::string clientID;
};

// The signed-in Google user: its authentication's tokens.
struct GoogleSignInUser {
    std::string email;
    std::optional<std::string> idToken;
    std::optional<std::string> accessToken;
};

// Google sign-in: shows the sign-in sheet over the presenting controller's view, then asks the
// local identity service for the account's ID and access tokens under the configuration's client
// id. The completion runs once, on the main thread: the user, or an error of `errorDomain`
// (`canceled` when the person cancelled). Main thread.
class GoogleSignIn {
public:
    static constexpr const char* errorDomain = "GoogleSignInErrorDomain";
    enum ErrorCode : std::int64_t { unknown = -1, canceled = -5 };
    using Completion = std::function<void(std::optional<GoogleSignInUser>, std::optional<ErrorObject>)>;

    static GoogleSignIn& shared();

    void signIn(const GoogleSignInConfiguration& configuration, ui::UIViewController& presenting,
                Completion completion);
};

}  // namespace platform::services

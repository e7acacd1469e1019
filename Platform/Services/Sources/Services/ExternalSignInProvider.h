#pragma once

#include <Core/URL.h>

#include <functional>
#include <optional>
#include <string>

namespace platform::services {

// An external sign-in provider of the web kind: the app sends the user to the provider's page, and
// the provider answers by opening the app with a URL under its redirect scheme, carrying a "code"
// (signed in) or an "error". The app offers every URL it is opened with to `handle` first. Local:
// nothing leaves the machine; the sign-in's start only waits for that redirect. Main thread.
class ExternalSignInProvider {
public:
    struct Outcome {
        std::optional<std::string> code;
        // "cancelled" when another sign-in replaced this one.
        std::optional<std::string> error;
    };

    explicit ExternalSignInProvider(std::string redirectScheme);
    // The provider behind "Sign in with Google".
    static ExternalSignInProvider& google();

    const std::string& redirectScheme() const { return redirectScheme_; }
    void setRedirectScheme(std::string scheme) { redirectScheme_ = std::move(scheme); }

    // Starts a sign-in; `completion` gets its outcome when the redirect comes. A sign-in still waiting
    // ends as cancelled.
    void signIn(std::function<void(Outcome)> completion);
    bool isSigningIn() const { return static_cast<bool>(pending_); }

    // Takes a URL under the redirect scheme (in any letter case): it ends the waiting sign-in, if any,
    // and belongs to no one else. Any other URL is not the provider's: false.
    bool handle(const URL& url);

private:
    std::string redirectScheme_;
    std::function<void(Outcome)> pending_;
};

}  // namespace platform::services

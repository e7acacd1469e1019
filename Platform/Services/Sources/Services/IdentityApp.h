#pragma once

#include <Core/URL.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace platform::services {

class IdentityAuth;

// What an identity-service app instance is made with.
struct IdentityAppOptions {
    std::string projectId;
    std::string apiKey;
    // The OAuth client id the Google sign-in asks for; none: Google sign-in is not set up.
    std::optional<std::string> clientId;
    // Where the service answers ("…/identity/v1/").
    URL serviceURL;
};

// One app instance of the external identity service, by name ("auth"). The instances come from the
// JSON file named by MIREVAN_IDENTITY_OPTIONS, one object per name:
//   {"auth": {"project_id": "mirevan-auth", "api_key": "…", "client_id": "…",
//             "service_url": "https://127.0.0.1:8443/identity/v1/"}}
// or are configured in code. Main thread.
class IdentityApp : public std::enable_shared_from_this<IdentityApp> {
public:
    IdentityApp(std::string name, IdentityAppOptions options);
    ~IdentityApp();

    // Makes (or replaces) the instance of `name`.
    static std::shared_ptr<IdentityApp> configure(std::string name, IdentityAppOptions options);
    // Makes every instance the options file names; false (reported) when the variable is unset or the
    // file cannot be read or holds an instance without "project_id" or a valid "service_url".
    static bool configureFromEnvironment();
    // The instances of an options file; throws platform::Error naming what is wrong.
    static std::map<std::string, IdentityAppOptions> readOptions(const std::filesystem::path& file);
    // The instance of `name`; null when none is configured.
    static std::shared_ptr<IdentityApp> app(const std::string& name);
    // Where the Apple and Google sign-ins of the local identity service answer: the service of the
    // configured instances (they share one); none while no instance is configured.
    static std::optional<URL> providerServiceURL();
    // Forgets every instance (their signed-in users stay kept).
    static void removeAll();

    const std::string& name() const { return name_; }
    const IdentityAppOptions& options() const { return options_; }
    // The auth client of this instance.
    IdentityAuth& auth();

private:
    std::string name_;
    IdentityAppOptions options_;
    std::unique_ptr<IdentityAuth> auth_;
};

}  // namespace platform::services

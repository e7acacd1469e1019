// mirevan-run-setup: prepares the app's sandbox (MIREVAN_HOME) for a run against the local backend.
//   mirevan-run-setup --host HOST:PORT [--user-id ID --auth-token TOKEN] [--identity-options FILE]
// Stores the custom API host in the developer configuration on every run, and with
// --identity-options writes the identity-service options (MIREVAN_IDENTITY_OPTIONS) of the app
// instance "auth", which signs in with Apple and Google at the local backend's identity service. The demo
// user's credentials go into the keychain on the first run of a sandbox only: a later run keeps whoever is
// signed in, or nobody after a logout. Says on stdout what it did; exit status 2 for a bad command line, 1
// when the sandbox cannot be written.
#include <KeyValueStorage/DevConfiguration.h>
#include <KeyValueStorage/KeychainStorage.h>

#include <Core/Data.h>
#include <Core/FileManager.h>

#include <cstdlib>
#include <exception>
#include <iostream>
#include <optional>
#include <string>

namespace {

int usage() {
    std::cerr << "usage: mirevan-run-setup --host HOST:PORT [--user-id ID --auth-token TOKEN] "
                 "[--identity-options FILE]\n";
    return 2;
}

// Marks a sandbox whose first run has been prepared.
std::filesystem::path firstRunMark() {
    return platform::FileManager::defaultManager().path(platform::SearchPathDirectory::applicationSupport) /
           "run-setup-done";
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<std::string> host, userId, authToken, identityOptions;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) return usage();
        if (arg == "--host") {
            host = argv[++i];
        } else if (arg == "--user-id") {
            userId = argv[++i];
        } else if (arg == "--auth-token") {
            authToken = argv[++i];
        } else if (arg == "--identity-options") {
            identityOptions = argv[++i];
        } else {
            return usage();
        }
    }
    if (!host || host->empty() || userId.has_value() != authToken.has_value()) return usage();
    if (const char* home = std::getenv("MIREVAN_HOME"); !home || !*home) {
        std::cerr << "mirevan-run-setup: MIREVAN_HOME names no sandbox\n";
        return 2;
    }

    try {
        auto& files = platform::FileManager::defaultManager();
        mirevan::DevConfiguration::shared().customHost.set(*host);
        std::cout << "mirevan-run-setup: custom host " << *host << "\n";
        if (identityOptions) {
            // The local identity service's project and Google client id (the backend's own).
            const std::string options =
                "{\"auth\": {\"project_id\": \"mirevan-auth\", \"api_key\": \"local\", "
                "\"client_id\": \"mirevan-auth.apps.local\", \"service_url\": \"https://" +
                *host + "/identity/v1/\"}}\n";
            files.write(platform::Data(std::string_view(options)), *identityOptions);
            std::cout << "mirevan-run-setup: identity options " << *identityOptions << "\n";
        }
        if (files.fileExists(firstRunMark())) {
            std::cout << "mirevan-run-setup: not a first run, nobody signed in" << std::endl;
            return 0;
        }
        if (userId) {
            mirevan::UserAuthenticationData credentials;
            credentials.userID = mirevan::Identifier<mirevan::User>(*userId);
            credentials.authType = mirevan::UserAuthenticationData::Token{};
            credentials.accessToken = *authToken;
            mirevan::KeychainStorage::shared().userAuthentication.set(credentials);
            std::cout << "mirevan-run-setup: signed in " << *userId << "\n";
        }
        files.write(platform::Data(std::string_view("1\n")), firstRunMark());
        std::cout << std::flush;
    } catch (const std::exception& error) {
        std::cerr << "mirevan-run-setup: " << error.what() << "\n";
        return 1;
    }
    return 0;
}

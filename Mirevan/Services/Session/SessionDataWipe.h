#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace mirevan {

// Where the backend's experiments of the signed-in user are kept, in the application support folder:
// the sign-in writes there, the session reads there and logout removes it.
std::filesystem::path backendExperimentsFolder();

// What a signed-in user leaves on the device that the next person to sign in on it must not see,
// removed at logout: the URL cache, the image cache, recorded voice messages, the experiments
// cache, and the user's own keychain service and defaults suite. (The logout itself resets the
// entity store, the personal defaults and the stored credentials.) Each part is wiped even when
// another fails; failures are logged. Main thread.
class SessionDataWipe {
public:
    static std::shared_ptr<SessionDataWipe> shared();

    // `userId`: the user who is leaving, when known.
    void wipe(const std::optional<std::string>& userId) const;
};

}  // namespace mirevan

#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace mirevan {

class KeychainStorage;

// The stable id of this installation, sent in the socket auth data, the session start and the REST
// headers. Computed once per run (keychain, else the legacy defaults value, else a new id) and kept
// in the keychain across runs. Safe to read from any thread.
class DeviceIdentityService {
public:
    // The standard user-defaults key of the id in builds before the keychain.
    static constexpr std::string_view legacyDeviceIdKey = "Vosk";

    explicit DeviceIdentityService(std::shared_ptr<KeychainStorage> keychain);

    static std::shared_ptr<DeviceIdentityService> shared();

    std::string deviceId() const;

private:
    std::string computeDeviceId() const;

    std::shared_ptr<KeychainStorage> keychain_;
    mutable std::once_flag once_;
    mutable std::string deviceId_;
};

using QZDeviceIdentityService = DeviceIdentityService;

}  // namespace mirevan

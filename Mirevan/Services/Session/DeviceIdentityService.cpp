#include <KeyValueStorage/KeychainStorage.h>
#include <Mirevan/Services/Session/DeviceIdentityService.h>

#include <Core/UUID.h>
#include <Core/UserDefaults.h>

namespace mirevan {

DeviceIdentityService::DeviceIdentityService(std::shared_ptr<KeychainStorage> keychain)
    : keychain_(std::move(keychain)) {}

std::shared_ptr<DeviceIdentityService> DeviceIdentityService::shared() {
    static const auto instance = std::make_shared<DeviceIdentityService>(
        std::shared_ptr<KeychainStorage>(std::shared_ptr<void>(), &KeychainStorage::shared()));
    return instance;
}

std::string DeviceIdentityService::deviceId() const {
    std::call_once(once_, [this] { deviceId_ = computeDeviceId(); });
    return deviceId_;
}

std::string DeviceIdentityService::computeDeviceId() const {
    if (auto stored = keychain_->deviceId.value(); stored && !stored->empty()) return *stored;
    auto defaults = platform::UserDefaults::standard();
    std::string id;
    if (auto legacy = defaults->stringForKey(legacyDeviceIdKey); legacy && !legacy->empty()) {
        id = *legacy;
        defaults->removeObject(legacyDeviceIdKey);
    } else {
        // This platform has no vendor identifier: a new random one stands in for it.
        id = platform::UUID().uuidString();
    }
    keychain_->deviceId.set(id);
    return id;
}

}  // namespace mirevan

#include <Mirevan/Utilities/Categories/DeviceModel.h>

#include <Core/DeviceInfo.h>
#include <Security/LocalAuthenticationContext.h>

#include <string_view>
#include <utility>

namespace mirevan {

std::string DeviceModel::modelNameForIdentifier(std::string_view identifier) {
    static constexpr std::pair<std::string_view, std::string_view> table[] = {
        {"i386", "iPhoneSimulator"},
        {"x86", "iPhoneSimulator"},
        {"x86_64", "iPhoneSimulator"},
        {"iPad1,1", "iPad"},
        {"iPad2,1", "iPad 2"},
        {"iPad2,5", "iPad Mini"},
        {"iPad3,1", "iPad 3rd gen"},
        {"iPad3,4", "iPad 4th gen"},
        {"iPad4,1", "iPad Air"},
        {"iPad4,2", "iPad Air Cellular"},
        {"iPad4,4", "iPad Mini"},
        {"iPad4,5", "iPad Mini Cellular"},
        {"iPhone1,1", "iPhone"},
        {"iPhone1,2", "iPhone 3G"},
        {"iPhone2,1", "iPhone 3GS"},
        {"iPhone3,1", "iPhone 4"},
        {"iPhone4,1", "iPhone 4S"},
        {"iPhone5,1", "iPhone 5"},
        {"iPhone5,2", "iPhone 5"},
        {"iPhone5,3", "iPhone 5C"},
        {"iPhone5,4", "iPhone 5C"},
        {"iPhone6,1", "iPhone 5S"},
        {"iPhone6,2", "iPhone 5S"},
        {"iPhone8,4", "iPhone 5SE"},
        {"iPhone10,3", "iPhone X"},
        {"iPhone10,6", "iPhone X"},
        {"iPod1,1", "iPod Touch"},
        {"iPod2,1", "iPod Touch 2d gen"},
        {"iPod3,1", "iPod Touch 3rd gen"},
        {"iPod4,1", "iPod Touch 4th gen"},
        {"iPod5,1", "iPod Touch 5th gen"},
        {"iPod7,1", "iPod Touch 6th gen"},
    };
    for (const auto& [key, name] : table) {
        if (key == identifier) return std::string(name);
    }
    return std::string(identifier);
}

std::string DeviceModel::deviceModelIdentifier() {
    return modelNameForIdentifier(platform::DeviceInfo::machine());
}

int DeviceModel::biometryType() {
    // A fresh context each time: what the device offers changes as the user enrols or removes.
    platform::security::LocalAuthenticationContext context;
    if (!context.canEvaluatePolicy(
            platform::security::LocalAuthenticationPolicy::deviceOwnerAuthenticationWithBiometrics))
        return 0;
    switch (context.biometryType()) {
        case platform::security::BiometryType::touchID:
            return 1;
        case platform::security::BiometryType::faceID:
            return 2;
        case platform::security::BiometryType::none:
            break;
    }
    return 0;
}

std::optional<std::string> DeviceModel::availableBiometric() {
    switch (biometryType()) {
        case 1:
            return "Touch ID";
        case 2:
            return "Face ID";
        default:
            return std::nullopt;
    }
}

}  // namespace mirevan

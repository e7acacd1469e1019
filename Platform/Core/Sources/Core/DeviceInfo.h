#pragma once

#include <string>

namespace platform {

// Facts about the machine the app runs on, as the platform's device object reports them.
struct DeviceInfo {
    // The generic kind of device ("Desktop" here), not a hardware identifier.
    static std::string model();
    // The operating system's name and version text ("Linux", "6.1.0").
    static std::string systemName();
    static std::string systemVersion();
    // The hardware identifier ("x86_64").
    static std::string machine();
};

}  // namespace platform

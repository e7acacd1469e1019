#include <Core/DeviceInfo.h>

#include <sys/utsname.h>

namespace platform {

namespace {

utsname systemInfo() {
    utsname info{};
    ::uname(&info);
    return info;
}

}  // namespace

std::string DeviceInfo::model() {
    return "Desktop";
}

std::string DeviceInfo::systemName() {
    return systemInfo().sysname;
}

std::string DeviceInfo::systemVersion() {
    std::string release = systemInfo().release;
    // "6.1.0-18-amd64" reads as "6.1.0".
    return release.substr(0, release.find_first_not_of("0123456789."));
}

std::string DeviceInfo::machine() {
    return systemInfo().machine;
}

}  // namespace platform

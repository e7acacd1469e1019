#include <Networking/AppInfo.h>

#include <Core/Bundle.h>

namespace mirevan {

std::optional<std::string> AppInfo::infoValue(std::string_view key) {
    return platform::Bundle::main().infoValue(key);
}
std::string AppInfo::version() {
    return infoValue(platform::kBundleShortVersionStringKey).value_or("");
}
std::string AppInfo::build() {
    return infoValue(platform::kBundleVersionKey).value_or("");
}
std::string AppInfo::name() {
    if (auto executable = infoValue(platform::kBundleExecutableKey)) return *executable;
    return infoValue(platform::kBundleIdentifierKey).value_or("");
}

}  // namespace mirevan

#include <Analytics/SdkProperties.h>

namespace mirevan {

platform::services::SdkProperties toSdkProperties(const AnalyticsEventProperties& properties) {
    platform::services::SdkProperties converted;
    for (const auto& [key, value] : properties) {
        converted.emplace(
            key, std::visit([](const auto& v) { return platform::services::SdkValue(v); }, value.storage()));
    }
    return converted;
}

}  // namespace mirevan

#include <Mirevan/GeneralEntities/Auth/AuthClientFacts.h>

#include <Mirevan/Services/Session/QZSessionService.h>
#include <Mirevan/Utilities/UnityContentVersion.h>

#include <charconv>

namespace mirevan {

AuthClientFacts AuthClientFacts::current() {
    AuthClientFacts facts;
    auto capabilities = QZSessionService::generateCapabilities(QZCapabilityConditions{});
    if (!capabilities.empty()) facts.capabilities = std::move(capabilities);
    facts.unityBundleVersion = unityBundleVersionNumber(Unity::contentVersion());
    return facts;
}

std::optional<std::int64_t> unityBundleVersionNumber(std::string_view contentVersion) {
    std::string_view digits = contentVersion;
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    if (digits.empty()) return std::nullopt;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

}  // namespace mirevan

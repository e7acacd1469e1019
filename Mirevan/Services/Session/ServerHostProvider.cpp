#include <Mirevan/Services/Session/ServerHostProvider.h>

#include <Mirevan/Services/Language/LanguageService.h>

#include <KeyValueStorage/DevConfiguration.h>
#include <Logger/Logger.h>
#include <MirevanApi/MirevanApiEnvironment.h>
#include <Networking/AppInfo.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <stdexcept>

namespace mirevan {

namespace {

platform::URL makeURL(const std::string& scheme, const std::string& host, std::string_view path) {
    auto url = platform::URL::parse(scheme + "://" + host + std::string(path));
    if (!url) throw std::invalid_argument("Not a usable server host: " + host);
    return *url;
}

bool isHostLabel(std::string_view label) {
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
    return std::all_of(label.begin(), label.end(),
                       [](unsigned char c) { return std::isalnum(c) || c == '-'; });
}

bool isHostName(std::string_view name) {
    if (name.empty() || name.size() > 253) return false;
    for (std::size_t start = 0;;) {
        const auto dot = name.find('.', start);
        if (!isHostLabel(name.substr(start, dot - start))) return false;
        if (dot == std::string_view::npos) return true;
        start = dot + 1;
    }
}

std::string lowercased(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}

}  // namespace

bool ServerHostProvider::isUsableHost(std::string_view text) {
    const auto colon = text.rfind(':');
    const std::string_view name = text.substr(0, colon);
    std::optional<int> port;
    if (colon != std::string_view::npos) {
        const std::string_view digits = text.substr(colon + 1);
        int value = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (digits.empty() || digits.size() > 5 || error != std::errc() ||
            end != digits.data() + digits.size() || value < 1 || value > 65535)
            return false;
        port = value;
    }
    if (!isHostName(name)) return false;
    // The URL built from it must name exactly this host and port: nothing in the text may be read
    // as a user, a path or another authority.
    const auto url = platform::URL::parse("https://" + std::string(text) + std::string(apiPath));
    return url && url->host() && lowercased(*url->host()) == lowercased(name) && url->port() == port;
}

bool ServerHostProvider::isTestInstallation() {
    return AppInfo::infoValue(receiptNameInfoKey) == "sandboxReceipt";
}

ServerHostProvider::ServerHostProvider(DevConfiguration& devConfig, std::function<bool()> regionalSelected)
    : devConfig_(devConfig), regionalSelected_(std::move(regionalSelected)) {
    if (!isTestInstallation() || devConfig_.customHost.value()) return;
    auto bundled = AppInfo::infoValue(customHostInfoKey);
    if (!bundled || *bundled == MirevanApiEnvironment::production().hostName) return;
    if (!bundled->empty() && !isUsableHost(*bundled)) {
        LogError("The bundled custom host is not a host name with an optional port; ignored");
        return;
    }
    setCustomHost(bundled);
}

std::shared_ptr<ServerHostProvider> ServerHostProvider::shared() {
    static const auto instance = std::make_shared<ServerHostProvider>(DevConfiguration::shared(), [] {
        return LanguageService::shared()->currentLanguage() == Language::japanese;
    });
    return instance;
}

MirevanApiEnvironment ServerHostProvider::currentEnvironment() const {
    // A store installation talks to the maker's servers only, whatever a stored setting says.
    if (auto custom = devConfig_.customHost.value(); custom && !custom->empty() && isTestInstallation()) {
        if (isUsableHost(*custom)) return MirevanApiEnvironment(*custom);
        LogError("The stored custom host is not a host name with an optional port; the default host is used");
    }
    if (regionalSelected_ && regionalSelected_()) return MirevanApiEnvironment::japan();
    return MirevanApiEnvironment::production();
}

std::string ServerHostProvider::host() const {
    return currentEnvironment().hostName;
}

platform::URL ServerHostProvider::httpHost() const {
    return makeURL("https", host(), apiPath);
}

platform::URL ServerHostProvider::socketHost() const {
    auto environment = currentEnvironment();
    const char* separator = environment == MirevanApiEnvironment::production() ? "." : "-";
    return makeURL("wss", "ws" + std::string(separator) + environment.hostName, socketPath);
}

void ServerHostProvider::setCustomHost(const std::optional<std::string>& host) {
    if (host && !host->empty()) {
        if (!isUsableHost(*host))
            throw std::invalid_argument("Not a host name with an optional port: " + *host);
        devConfig_.customHost.set(host);
    } else {
        devConfig_.customHost.set(std::nullopt);
    }
}

}  // namespace mirevan

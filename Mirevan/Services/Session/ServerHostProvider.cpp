#include <Mirevan/Services/Session/ServerHostProvider.h>

#include <KeyValueStorage/DevConfiguration.h>
#include <MirevanApi/MirevanApiEnvironment.h>
#include <Networking/AppInfo.h>

#include <stdexcept>

namespace mirevan {

namespace {

platform::URL makeURL(const std::string& scheme, const std::string& host, std::string_view path) {
    auto url = platform::URL::parse(scheme + "://" + host + std::string(path));
    if (!url) throw std::invalid_argument("Not a usable server host: " + host);
    return *url;
}

}  // namespace

ServerHostProvider::ServerHostProvider(DevConfiguration& devConfig, std::function<bool()> regionalSelected)
    : devConfig_(devConfig), regionalSelected_(std::move(regionalSelected)) {
    if (AppInfo::infoValue(receiptNameInfoKey) != "sandboxReceipt" || devConfig_.customHost.value()) return;
    auto bundled = AppInfo::infoValue(customHostInfoKey);
    if (bundled && *bundled != MirevanApiEnvironment::production().hostName) setCustomHost(bundled);
}

std::shared_ptr<ServerHostProvider> ServerHostProvider::shared() {
    static const auto instance = std::make_shared<ServerHostProvider>(DevConfiguration::shared());
    return instance;
}

MirevanApiEnvironment ServerHostProvider::currentEnvironment() const {
    if (auto custom = devConfig_.customHost.value(); custom && !custom->empty())
        return MirevanApiEnvironment(*custom);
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
    if (host && !host->empty())
        devConfig_.customHost.set(host);
    else
        devConfig_.customHost.set(std::nullopt);
}

}  // namespace mirevan

#pragma once

#include <Core/URL.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace mirevan {

class DevConfiguration;
struct MirevanApiEnvironment;

// Where the backend is: the REST base URL and the WebSocket URL.
class ServerHostProviding {
public:
    virtual ~ServerHostProviding() = default;
    virtual platform::URL httpHost() const = 0;
    virtual platform::URL socketHost() const = 0;
};

// The backend's host: in a test installation the developer's custom host when one is stored, otherwise the
// API layer's default environment: the regional one while the app language selects it, else production. Read
// anew on every call, so a changed host or language applies to the next request and the next
// connection attempt.
class ServerHostProvider : public ServerHostProviding {
public:
    static constexpr std::string_view apiPath = "/api/mobile/1.5";
    static constexpr std::string_view socketPath = "/v17";
    // Information key of a custom host that a test installation starts with.
    static constexpr std::string_view customHostInfoKey = "MirevanCustomHost";
    // Information key naming the installation's store receipt; "sandboxReceipt" marks a test install.
    static constexpr std::string_view receiptNameInfoKey = "MirevanStoreReceiptName";

    // `regionalSelected`: the language service's regional flag, read on every call (none: never).
    explicit ServerHostProvider(DevConfiguration& devConfig, std::function<bool()> regionalSelected = {});

    static std::shared_ptr<ServerHostProvider> shared();
    // Whether the main bundle's information marks a test installation (its receipt is the sandbox
    // one); only a test installation uses a custom host.
    static bool isTestInstallation();

    std::string host() const;
    platform::URL httpHost() const override;
    platform::URL socketHost() const override;
    // A non-empty host is stored as the custom host; none or an empty text removes it. Throws
    // std::invalid_argument, storing nothing, for a text that is not a usable host. A stored host
    // that is not usable (written by an earlier version) is ignored for the default one.
    void setCustomHost(const std::optional<std::string>& host);

    // A host name (letters, digits, hyphens, dot-separated labels) with an optional ":port" and
    // nothing else, so that it names the server it appears to.
    static bool isUsableHost(std::string_view text);

private:
    MirevanApiEnvironment currentEnvironment() const;

    DevConfiguration& devConfig_;
    std::function<bool()> regionalSelected_;
};

using QZServerHostProvider = ServerHostProvider;

}  // namespace mirevan

#include <Services/RemoteNotifications.h>

#include <Services/UserNotificationCenter.h>

#include <Core/FileManager.h>
#include <Core/JSONText.h>
#include <Core/URL.h>
#include <Net/NetworkConnection.h>
#include <Runtime/Diagnostics.h>
#include <Runtime/DispatchQueue.h>
#include <Runtime/Guard.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <random>

namespace platform::services {

namespace {

constexpr std::size_t kTokenBytes = 32;
// The longest wait between two attempts to reach the gateway, in seconds.
constexpr double kLongestRetryDelay = 30;

std::filesystem::path tokenFile() {
    return FileManager::defaultManager().path(SearchPathDirectory::library) / "RemoteNotifications" /
           "device_token";
}

std::optional<Data> tokenFromHex(std::string_view text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
    if (text.size() != 2 * kTokenBytes) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    const auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = digit(text[i]);
        const int low = digit(text[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
    }
    return Data(std::move(bytes));
}

std::optional<Data> readToken() {
    const auto data = FileManager::defaultManager().contentsIfReadable(tokenFile());
    return data ? tokenFromHex(data->view()) : std::nullopt;
}

// The kept token, or a new one kept from now on. Throws ErrorObject when it cannot be kept.
Data readOrMakeToken() {
    if (auto kept = readToken()) return *kept;
    if (FileManager::defaultManager().fileExists(tokenFile()))
        reportDiagnostic(DiagnosticLevel::warning, "Device token unreadable, a new one is made");
    std::random_device random;
    std::vector<std::uint8_t> bytes(kTokenBytes);
    std::generate(bytes.begin(), bytes.end(), [&] { return static_cast<std::uint8_t>(random() & 0xFF); });
    Data token(std::move(bytes));
    const auto path = tokenFile();
    FileManager::defaultManager().createDirectory(path.parent_path());
    FileManager::defaultManager().write(Data(hexDeviceToken(token)), path);
    return token;
}

std::optional<URL> gatewayURL() {
    const char* value = std::getenv("MIREVAN_PUSH_GATEWAY");
    if (!value || !*value) return std::nullopt;
    auto url = URL::parse(value);
    if (!url || (url->scheme() != "ws" && url->scheme() != "wss") || !url->host()) {
        reportDiagnostic(DiagnosticLevel::error,
                         std::string("MIREVAN_PUSH_GATEWAY is not a ws or wss URL: ") + value);
        return std::nullopt;
    }
    return url;
}

net::ContentContext textMessage() {
    net::WebSocketMetadata metadata;
    metadata.opcode = net::WebSocketOpcode::text;
    return net::ContentContext{"text", {metadata}};
}

}  // namespace

struct RemoteNotifications::State : std::enable_shared_from_this<RemoteNotifications::State> {
    mutable std::mutex mutex;
    TokenHandler didRegister;
    ErrorHandler didFail;
    bool registered = false;
    bool confirmed = false;
    std::optional<Data> token;
    // The gateway side, touched on `queue` only.
    std::shared_ptr<DispatchQueue> queue = std::make_shared<DispatchQueue>("push gateway");
    std::shared_ptr<net::NetworkConnection> connection;
    std::uint64_t generation = 0;  // of the connection wanted now; older ones' callbacks find it changed
    int failedAttempts = 0;

    bool wanted(std::uint64_t of) const {
        std::lock_guard lock(mutex);
        return registered && generation == of;
    }

    // Queue: opens a connection unless one is open or being opened.
    void connect() {
        if (connection) return;
        const auto url = gatewayURL();
        std::optional<Data> current;
        std::uint64_t of = 0;
        {
            std::lock_guard lock(mutex);
            current = token;
            of = generation;
        }
        if (!url || !current) return;
        auto parameters =
            url->scheme() == "wss" ? net::ConnectionParameters::tls() : net::ConnectionParameters::tcp();
        parameters.webSocket.maximumMessageSize = 1024 * 1024;
        connection = net::NetworkConnection::make(*url, parameters);
        connection->setStateUpdateHandler(
            guard(weak_from_this(),
                  [of](State& state, const net::ConnectionState& s) { state.stateChanged(of, s); }));
        connection->start(queue);
        connection->send(Data(serializeJSON(JSONValue{{"device_token", hexDeviceToken(*current)}})),
                         textMessage(), true, [](std::optional<ErrorObject>) {});
        receive(of);
    }

    void stateChanged(std::uint64_t of, const net::ConnectionState& state) {
        using Kind = net::ConnectionState::Kind;
        if (state.kind != Kind::failed && state.kind != Kind::cancelled) return;
        if (!wanted(of)) return;
        lost();
    }

    // Queue: the connection ended while still wanted; try again after a growing delay.
    void lost() {
        if (connection) connection->cancel();
        connection.reset();
        std::uint64_t of = 0;
        {
            std::lock_guard lock(mutex);
            confirmed = false;
            of = ++generation;
        }
        const double delay =
            std::min(kLongestRetryDelay, static_cast<double>(1 << std::min(failedAttempts, 5)));
        ++failedAttempts;
        queue->asyncAfter(delay, weak_from_this(), [of](State& state) {
            if (state.wanted(of)) state.connect();
        });
    }

    void receive(std::uint64_t of) {
        connection->receiveMessage(guard(weak_from_this(), [of](State& state, std::optional<Data> content,
                                                                std::optional<net::ContentContext>, bool,
                                                                std::optional<ErrorObject> error) {
            if (!state.wanted(of) || !state.connection) return;
            if (error) return;  // the end state follows and reconnects
            if (content) state.received(content->view());
            state.receive(of);
        }));
    }

    void received(std::string_view text) {
        JSONValue message;
        try {
            message = parseJSON(text);
        } catch (const std::exception& error) {
            reportDiagnostic(DiagnosticLevel::warning,
                             std::string("Push gateway message dropped: ") + error.what());
            return;
        }
        const auto type = message.is_object() ? message.value("type", JSONValue()) : JSONValue();
        if (type == "registered") {
            std::lock_guard lock(mutex);
            confirmed = true;
            failedAttempts = 0;
        } else if (type == "notification" && message.contains("user_info") &&
                   message["user_info"].is_object()) {
            UserNotificationCenter::current().deliverRemoteNotification(serializeJSON(message["user_info"]));
        } else {
            reportDiagnostic(DiagnosticLevel::warning, "Push gateway message of no known type dropped");
        }
    }

    // Queue: closes the connection for good.
    void disconnect() {
        if (connection) connection->cancel();
        connection.reset();
        failedAttempts = 0;
    }
};

RemoteNotifications& RemoteNotifications::shared() {
    static RemoteNotifications remote;
    return remote;
}

RemoteNotifications::RemoteNotifications() : state_(std::make_shared<State>()) {}

void RemoteNotifications::setRegistrationHandlers(TokenHandler didRegister, ErrorHandler didFailToRegister) {
    std::lock_guard lock(state_->mutex);
    state_->didRegister = std::move(didRegister);
    state_->didFail = std::move(didFailToRegister);
}

void RemoteNotifications::registerForRemoteNotifications() {
    std::optional<Data> token;
    std::optional<ErrorObject> failure;
    try {
        token = readOrMakeToken();
    } catch (const ErrorObject& error) {
        failure = error;
    }
    TokenHandler didRegister;
    ErrorHandler didFail;
    {
        std::lock_guard lock(state_->mutex);
        didRegister = state_->didRegister;
        didFail = state_->didFail;
        if (token) {
            state_->registered = true;
            state_->token = token;
        }
    }
    if (failure) {
        if (didFail) DispatchQueue::main()->async([didFail, error = *failure] { didFail(error); });
        return;
    }
    if (didRegister) DispatchQueue::main()->async([didRegister, token = *token] { didRegister(token); });
    state_->queue->async(state_->weak_from_this(), [](State& state) { state.connect(); });
}

void RemoteNotifications::unregisterForRemoteNotifications() {
    {
        std::lock_guard lock(state_->mutex);
        state_->registered = false;
        state_->confirmed = false;
        ++state_->generation;
    }
    state_->queue->async(state_->weak_from_this(), [](State& state) { state.disconnect(); });
}

bool RemoteNotifications::isRegisteredForRemoteNotifications() const {
    std::lock_guard lock(state_->mutex);
    return state_->registered;
}

std::optional<Data> RemoteNotifications::deviceToken() const {
    return readToken();
}

bool RemoteNotifications::isConnectedToGateway() const {
    std::lock_guard lock(state_->mutex);
    return state_->confirmed;
}

std::string hexDeviceToken(const Data& token) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(token.size() * 2);
    for (const auto byte : token.bytes()) {
        text += digits[byte >> 4];
        text += digits[byte & 0xF];
    }
    return text;
}

}  // namespace platform::services

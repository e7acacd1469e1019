// mirevan-backend: the local backend as a program, for running the app against it.
//   mirevan-backend [--port N] [--port-file PATH] [--ca-file PATH] [--state-dir PATH]
//                   [--tls-name NAME]... [--security-token-prefix TEXT] [--request-hash-prefix TEXT]
//                   [--flag NAME[=on|off]]...
// Serves until SIGINT or SIGTERM. Point MIREVAN_EXTRA_CA at the CA file it writes. Its TLS identity,
// users, chats and push tokens are kept in the state folder, so a running app reconnects after a
// restart and finds its conversation. Port 0 takes a free port; the port is printed and, with
// --port-file, written to that file once the server listens.
#include <Backend/ChatBackend.h>
#include <Backend/ChatBackendAppRecords.h>
#include <Backend/DurableFile.h>
#include <Backend/PublicFiles.h>
#include <Backend/Server.h>
#include <Backend/TlsIdentity.h>

#include <charconv>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace {

// A TCP port number, 0 (any free port) to 65535, written in decimal and nothing else.
std::optional<std::uint16_t> parsePort(std::string_view text) {
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || value > 65535) return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

constexpr const char* kDemoEmail = "alex@example.org";

int usage() {
    std::cerr << "usage: mirevan-backend [--port N] [--port-file PATH] [--ca-file PATH] [--state-dir PATH]\n"
                 "                       [--tls-name NAME]... [--security-token-prefix TEXT]\n"
                 "                       [--request-hash-prefix TEXT] [--flag NAME[=on|off]]...\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace mirevan::backend;
    ServerOptions options;
    options.port = 8443;
    options.caFile = "mirevan-backend-ca.pem";
    options.webSocketPath = "/v17";  // where the app's socket URL points
    std::filesystem::path stateFolder = "mirevan-backend-state";
    std::filesystem::path portFile;
    ChatBackendOptions chatOptions;
    std::map<std::string, bool> featureFlags;
    options.recordsTraffic = false;
    // No mail leaves the machine: the one-time links are printed for whoever runs the backend.
    chatOptions.onMail = [](const Mail& mail) {
        std::cout << "mirevan-backend: mail to " << mail.to << ": " << mail.link << std::endl;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--port" && i + 1 < argc) {
            const auto port = parsePort(argv[++i]);
            if (!port) return usage();
            options.port = *port;
        } else if (arg == "--ca-file" && i + 1 < argc) {
            options.caFile = argv[++i];
        } else if (arg == "--state-dir" && i + 1 < argc) {
            stateFolder = argv[++i];
        } else if (arg == "--port-file" && i + 1 < argc) {
            portFile = argv[++i];
        } else if (arg == "--tls-name" && i + 1 < argc) {
            if (!TlsIdentity::isHostName(argv[++i])) return usage();
            options.tlsNames.push_back(argv[i]);
        } else if (arg == "--security-token-prefix" && i + 1 < argc) {
            chatOptions.securityTokenPrefix = argv[++i];
        } else if (arg == "--request-hash-prefix" && i + 1 < argc) {
            chatOptions.requestHashConstant = argv[++i];
        } else if (arg == "--flag" && i + 1 < argc) {
            // NAME or NAME=off: a remote feature flag every user gets.
            const std::string flag = argv[++i];
            const auto equals = flag.find('=');
            const std::string name = flag.substr(0, equals);
            const std::string value = equals == std::string::npos ? "on" : flag.substr(equals + 1);
            if (name.empty() || (value != "on" && value != "off")) return usage();
            featureFlags[name] = value == "on";
        } else {
            return usage();
        }
    }

    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);  // the server thread inherits the mask

    options.tlsFolder = stateFolder / "tls";

    HandlerTable handlers;
    handlers.on("GET", "status", [](const Request&) { return Response::json(200, R"({"status":"ok"})"); });
    PublicFiles::install(handlers);

    Server server(handlers, options);
    std::optional<ChatBackend> chat;
    ChatAccount demo;
    try {
        chat.emplace(server, chatOptions, stateFolder);
        chat->appRecords().setDefaultFeatureFlags(featureFlags);
        const auto kept = chat->account(kDemoEmail);
        demo = kept ? *kept : chat->addUser("Alex", kDemoEmail);
        server.start();
        if (!portFile.empty()) writeDurably(portFile, std::to_string(server.port()) + "\n");
    } catch (const std::exception& error) {
        std::cerr << "mirevan-backend: " << error.what() << "\n";
        return 1;
    }
    std::cout << "mirevan-backend: port " << server.port() << "\n"
              << "mirevan-backend: serving " << server.apiURL() << " and " << server.webSocketURL() << "\n"
              << "mirevan-backend: push gateway at " << server.webSocketURL(chat->pushGateway().path())
              << "\n"
              << "mirevan-backend: CA certificate at " << std::filesystem::absolute(server.caFile()).string()
              << "\n"
              << "mirevan-backend: demo user " << demo.userId << " with auth token " << demo.authToken
              << std::endl;

    int received = 0;
    sigwait(&signals, &received);
    server.stop();
    return 0;
}

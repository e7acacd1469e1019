#pragma once

#include <Backend/TlsIdentity.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>

extern char** environ;

// A second, real server for what the local backend cannot do: nghttpd (Debian package
// nghttp2-server) serving a folder over TLS with HTTP/2 on a free loopback port, with a CA that
// this process trusts while it runs. `waitUntilReady` runs the caller's wait (a run loop) until
// the port accepts connections.
class Http2FileServer {
public:
    static std::filesystem::path binary() {
        for (const char* candidate : {"/usr/sbin/nghttpd", "/usr/bin/nghttpd", "/usr/local/bin/nghttpd"}) {
            if (access(candidate, X_OK) == 0) return candidate;
        }
        return {};
    }

    Http2FileServer() {
        static std::mt19937 random(std::random_device{}());
        folder_ = std::filesystem::temp_directory_path() / ("mirevan-h2-" + std::to_string(random()));
        std::filesystem::create_directories(folder_ / "docs");
        const auto identity = mirevan::backend::TlsIdentity::makeForLoopback();
        identity.writeCertificateAuthority(folder_ / "ca.pem");
        std::ofstream(folder_ / "key.pem") << identity.serverPrivateKeyPem;
        std::ofstream(folder_ / "cert.pem") << identity.serverCertificatePem;
        port_ = freePort();

        const std::string program = binary().string();
        const std::string docs = (folder_ / "docs").string();
        const std::string port = std::to_string(port_);
        const std::string key = (folder_ / "key.pem").string();
        const std::string cert = (folder_ / "cert.pem").string();
        const std::string log = (folder_ / "log").string();
        // -v logs every frame with its connection's number, which connections() counts.
        std::vector<std::string> arguments{program, "-v", "-a", "127.0.0.1", "-d", docs, port, key, cert};
        std::vector<char*> argv;
        for (auto& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        const int spawned = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) throw std::runtime_error("cannot start " + program);
        setenv("MIREVAN_EXTRA_CA", (folder_ / "ca.pem").c_str(), 1);
    }

    ~Http2FileServer() {
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
        unsetenv("MIREVAN_EXTRA_CA");
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    Http2FileServer(const Http2FileServer&) = delete;
    Http2FileServer& operator=(const Http2FileServer&) = delete;

    bool waitUntilReady(const std::function<bool(const std::function<bool()>&)>& wait) const {
        return wait([this] { return accepts(); });
    }

    void put(const std::string& name, const std::string& contents) const {
        std::ofstream(folder_ / "docs" / name, std::ios::binary) << contents;
    }

    std::string url(const std::string& name) const {
        return "https://127.0.0.1:" + std::to_string(port_) + "/" + name;
    }

    // HTTP/2 connections the server has seen so far (those whose client sent its settings).
    std::size_t connections() const {
        std::ifstream in(folder_ / "log");
        std::stringstream text;
        text << in.rdbuf();
        const std::string log = text.str();
        static const std::regex id(R"(\[id=(\d+)\][^\n]*recv SETTINGS frame)");
        std::set<std::string> ids;
        for (auto it = std::sregex_iterator(log.begin(), log.end(), id); it != std::sregex_iterator(); ++it)
            ids.insert((*it)[1]);
        return ids.size();
    }

private:
    static std::uint16_t freePort() {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        close(fd);
        return ntohs(address.sin_port);
    }

    // A bare TCP connect, which connections() does not count.
    bool accepts() const {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(port_);
        const bool connected = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        close(fd);
        return connected;
    }

    std::filesystem::path folder_;
    std::uint16_t port_ = 0;
    pid_t pid_ = -1;
};

#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <stdexcept>
#include <thread>
#include <vector>

// A TCP relay on 127.0.0.1 between a client and an upstream port that can cut every connection
// through it at once, as a network outage does. Bytes pass untouched (TLS and all). Runs on a
// thread of its own; while the upstream server is down, connections through it end at once.
class LoopbackRelay {
public:
    explicit LoopbackRelay(std::uint16_t upstreamPort) : upstreamPort_(upstreamPort) {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address = loopback(0);
        if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener_, 16) != 0)
            throw std::runtime_error("relay: cannot listen");
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        wake_ = ::eventfd(0, EFD_CLOEXEC);
        thread_ = std::thread([this] { run(); });
    }
    ~LoopbackRelay() {
        stopping_ = true;
        signal();
        thread_.join();
        ::close(wake_);
        ::close(listener_);
    }
    LoopbackRelay(const LoopbackRelay&) = delete;
    LoopbackRelay& operator=(const LoopbackRelay&) = delete;

    std::uint16_t port() const { return port_; }
    // Closes every connection through the relay; new ones are taken as before.
    void cutAll() {
        ++cuts_;
        signal();
    }

private:
    struct Pair {
        int client;
        int upstream;
    };

    static sockaddr_in loopback(std::uint16_t port) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return address;
    }

    void signal() {
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto written = ::write(wake_, &one, sizeof one);
    }

    static void closePair(const Pair& pair) {
        ::close(pair.client);
        ::close(pair.upstream);
    }

    void accept() {
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) return;
        const int upstream = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address = loopback(upstreamPort_);
        if (upstream < 0 || ::connect(upstream, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            if (upstream >= 0) ::close(upstream);
            ::close(client);  // the server is down: so is the connection
            return;
        }
        pairs_.push_back({client, upstream});
    }

    // Moves what one side has to the other; false when the pair has ended.
    static bool pump(int from, int to) {
        char buffer[64 * 1024];
        const auto received = ::read(from, buffer, sizeof buffer);
        if (received <= 0) return false;
        for (ssize_t sent = 0; sent < received;) {
            const auto written =
                ::send(to, buffer + sent, static_cast<std::size_t>(received - sent), MSG_NOSIGNAL);
            if (written <= 0) return false;
            sent += written;
        }
        return true;
    }

    void run() {
        int cutsSeen = 0;
        while (!stopping_) {
            std::vector<pollfd> polled = {{listener_, POLLIN, 0}, {wake_, POLLIN, 0}};
            for (const auto& pair : pairs_) {
                polled.push_back({pair.client, POLLIN, 0});
                polled.push_back({pair.upstream, POLLIN, 0});
            }
            if (::poll(polled.data(), polled.size(), -1) < 0) continue;
            if (polled[1].revents != 0) {
                std::uint64_t count = 0;
                [[maybe_unused]] const auto read = ::read(wake_, &count, sizeof count);
            }
            if (cuts_ != cutsSeen) {
                cutsSeen = cuts_;
                for (const auto& pair : pairs_) closePair(pair);
                pairs_.clear();
                continue;
            }
            std::vector<Pair> alive;
            for (std::size_t i = 0; i < pairs_.size(); ++i) {
                const auto& pair = pairs_[i];
                const auto clientEvents = polled[2 + 2 * i].revents;
                const auto upstreamEvents = polled[3 + 2 * i].revents;
                const bool ok = (clientEvents == 0 || pump(pair.client, pair.upstream)) &&
                                (upstreamEvents == 0 || pump(pair.upstream, pair.client));
                if (ok) {
                    alive.push_back(pair);
                } else {
                    closePair(pair);
                }
            }
            pairs_ = std::move(alive);
            if (polled[0].revents != 0) accept();
        }
        for (const auto& pair : pairs_) closePair(pair);
    }

    const std::uint16_t upstreamPort_;
    std::atomic<int> cuts_{0};
    std::atomic<bool> stopping_{false};
    std::uint16_t port_ = 0;
    int listener_ = -1;
    int wake_ = -1;
    std::vector<Pair> pairs_;  // the relay thread's own
    std::thread thread_;
};

#include <UI/Kit/URLHandOver.h>

#include <Runtime/Diagnostics.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace platform::ui {

namespace {

std::optional<sockaddr_un> addressOf(const std::filesystem::path& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string& text = path.native();
    if (text.size() >= sizeof address.sun_path) {
        reportDiagnostic(DiagnosticLevel::warning,
                         "The URL socket's path is too long for a local socket: " + text);
        return std::nullopt;
    }
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
    return address;
}

bool writeAll(int fd, const std::string& text) {
    std::size_t sent = 0;
    while (sent < text.size()) {
        ssize_t n = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        sent += std::size_t(n);
    }
    return true;
}

std::vector<URL> urlsIn(const std::string& text) {
    std::vector<URL> urls;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        if (auto url = URL::parse(std::string_view(text).substr(start, end - start));
            url && !url->scheme().empty())
            urls.push_back(*url);
        start = end + 1;
    }
    return urls;
}

}  // namespace

std::filesystem::path URLHandOver::socketPath(const std::filesystem::path& home) {
    return home / ".mirevan-urls";
}

bool URLHandOver::send(const std::vector<URL>& urls, const std::filesystem::path& home) {
    auto address = addressOf(socketPath(home));
    if (!address) return false;
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0) {
        ::close(fd);
        return false;
    }
    std::string text;
    for (const auto& url : urls) text += url.absoluteString() + "\n";
    bool sent = writeAll(fd, text);
    ::close(fd);
    return sent;
}

URLHandOver::URLHandOver(const std::filesystem::path& home) : path_(socketPath(home)) {
    auto address = addressOf(path_);
    if (!address) return;
    std::error_code ignored;
    std::filesystem::create_directories(home, ignored);
    // A socket file whose program is gone refuses connections: it is ours to replace.
    if (send({}, home)) {
        reportDiagnostic(DiagnosticLevel::warning, "Another program listens for URLs on " + path_.string());
        return;
    }
    ::unlink(path_.c_str());
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0 ||
        ::chmod(path_.c_str(), S_IRUSR | S_IWUSR) != 0 || ::listen(fd, 8) != 0) {
        reportDiagnostic(DiagnosticLevel::warning,
                         "Cannot listen for URLs on " + path_.string() + ": " + std::strerror(errno));
        ::close(fd);
        ::unlink(path_.c_str());
        return;
    }
    listener_ = fd;
}

URLHandOver::~URLHandOver() {
    for (auto& c : connections_) ::close(c.fd);
    if (listener_ >= 0) {
        ::close(listener_);
        ::unlink(path_.c_str());
    }
}

std::vector<URLHandOver::Delivery> URLHandOver::receive() {
    std::vector<Delivery> deliveries;
    if (listener_ < 0) return deliveries;
    for (;;) {
        int fd = ::accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) break;
        connections_.push_back({fd, {}});
    }
    std::erase_if(connections_, [&](Connection& c) {
        char chunk[4096];
        for (;;) {
            ssize_t n = ::recv(c.fd, chunk, sizeof chunk, 0);
            if (n > 0) {
                c.buffer.append(chunk, std::size_t(n));
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return false;  // more to come
            // The sender has finished (or failed): what arrived is its delivery.
            if (n == 0) deliveries.push_back({urlsIn(c.buffer)});
            ::close(c.fd);
            return true;
        }
    });
    return deliveries;
}

}  // namespace platform::ui

#include "Backend/DurableFile.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <utility>

namespace mirevan::backend {

namespace {

[[noreturn]] void fail(const std::string& what, const std::filesystem::path& path) {
    throw std::runtime_error("cannot " + what + " " + path.string() + ": " + std::strerror(errno));
}

// Closes the descriptor on every path out.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

void writeDurably(const std::filesystem::path& path, const std::string& text, bool secret) {
    const auto folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    std::filesystem::create_directories(folder);
    const auto partial = std::filesystem::path(path).concat(".partial");
    {
        Descriptor file{
            ::open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, secret ? 0600 : 0644)};
        if (file.fd < 0) fail("create", partial);
        std::size_t written = 0;
        while (written < text.size()) {
            const ssize_t count = ::write(file.fd, text.data() + written, text.size() - written);
            if (count < 0 && errno == EINTR) continue;
            if (count <= 0) fail("write", partial);
            written += static_cast<std::size_t>(count);
        }
        if (::fsync(file.fd) != 0) fail("flush", partial);
        const int fd = std::exchange(file.fd, -1);
        if (::close(fd) != 0) fail("close", partial);
    }
    if (::rename(partial.c_str(), path.c_str()) != 0) fail("rename onto", path);
    Descriptor directory{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (directory.fd < 0 || ::fsync(directory.fd) != 0) fail("flush the folder of", path);
}

std::optional<std::string> readWhole(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        if (error) throw std::runtime_error("cannot look for " + path.string() + ": " + error.message());
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) fail("open", path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) fail("read", path);
    return text;
}

}  // namespace mirevan::backend

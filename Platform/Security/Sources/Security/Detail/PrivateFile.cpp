#include "Security/Detail/PrivateFile.h"

#include "Security/KeychainError.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace platform::security::detail {

namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    // Closes now so that a failing close is seen; returns errno or 0.
    int close() {
        int result = ::close(fd_);
        fd_ = -1;
        return result == 0 ? 0 : errno;
    }

private:
    int fd_;
};

int writeAll(int fd, const std::vector<std::uint8_t>& bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        written += static_cast<std::size_t>(n);
    }
    return ::fsync(fd) == 0 ? 0 : errno;
}

[[noreturn]] void fail(const std::string& action, const std::filesystem::path& path, int error) {
    throw KeychainError(action + " " + path.string() + ": " + describeError(error));
}

void syncDirectory(const std::filesystem::path& directory) {
    FileDescriptor fd(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() >= 0) ::fsync(fd.get());
}

constexpr std::string_view kTemporaryInfix = ".tmp-";
constexpr std::size_t kTemporarySuffixLength = 6;

std::filesystem::path temporaryTemplate(const std::filesystem::path& path) {
    std::filesystem::path name = path;
    name += std::string(kTemporaryInfix).append(kTemporarySuffixLength, 'X');
    return name;
}

// A write killed between creating its temporary file and renaming it leaves the temporary behind,
// holding sealed bytes nobody will read. Another process may be writing the same file right now, so
// only temporaries untouched for a while are taken for abandoned: a write lasts milliseconds.
void removeAbandonedTemporaries(const std::filesystem::path& path) {
    namespace fs = std::filesystem;
    constexpr auto kAbandonedAfter = std::chrono::minutes(1);
    const std::string prefix = path.filename().string().append(kTemporaryInfix);
    const auto now = fs::file_time_type::clock::now();
    std::error_code ec;
    for (fs::directory_iterator it(path.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() != prefix.size() + kTemporarySuffixLength || !name.starts_with(prefix)) continue;
        std::error_code ignored;
        const auto modified = fs::last_write_time(it->path(), ignored);
        if (!ignored && now - modified > kAbandonedAfter) fs::remove(it->path(), ignored);
    }
}

}  // namespace

std::string describeError(int error) {
    return std::strerror(error);
}

ReadResult readFile(const std::filesystem::path& path) {
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) return {std::nullopt, errno};
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) return {std::nullopt, errno};
    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[4096];
    for (;;) {
        ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            return {std::nullopt, errno};
        }
        if (n == 0) break;
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    return {std::move(bytes), 0, info.st_uid == ::geteuid(), static_cast<unsigned>(info.st_mode & 07777)};
}

int makePrivate(const std::filesystem::path& path) {
    return ::chmod(path.c_str(), 0600) == 0 ? 0 : errno;
}

void writeFileAtomically(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    removeAbandonedTemporaries(path);
    std::string temporary = temporaryTemplate(path).string();
    FileDescriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));  // mode 0600
    if (fd.get() < 0) fail("cannot create a file beside", path, errno);
    int error = writeAll(fd.get(), bytes);
    if (error == 0) error = fd.close();
    if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
    if (error != 0) {
        ::unlink(temporary.c_str());
        fail("cannot write", path, error);
    }
    syncDirectory(path.parent_path());
}

bool createFileExclusively(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    // Written in full under a temporary name first, then linked into place: link() fails when the
    // name exists, so a concurrent creator never sees half a file and never replaces another's.
    removeAbandonedTemporaries(path);
    std::string temporary = temporaryTemplate(path).string();
    FileDescriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (fd.get() < 0) fail("cannot create", path, errno);
    int error = writeAll(fd.get(), bytes);
    if (error == 0) error = fd.close();
    bool created = false;
    if (error == 0) {
        if (::link(temporary.c_str(), path.c_str()) == 0) {
            created = true;
        } else if (errno != EEXIST) {
            error = errno;
        }
    }
    ::unlink(temporary.c_str());
    if (error != 0) fail("cannot create", path, error);
    if (created) syncDirectory(path.parent_path());
    return created;
}

void ensureDirectory(const std::filesystem::path& path) {
    if (path.empty()) return;
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
        if (!S_ISDIR(info.st_mode)) fail("not a folder:", path, ENOTDIR);
        return;
    }
    if (path.has_parent_path() && path.parent_path() != path) ensureDirectory(path.parent_path());
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) fail("cannot create the folder", path, errno);
}

std::optional<std::filesystem::path> moveAside(const std::filesystem::path& path) {
    std::filesystem::path aside = path;
    aside += ".corrupt";
    if (::rename(path.c_str(), aside.c_str()) != 0) return std::nullopt;
    return aside;
}

}  // namespace platform::security::detail

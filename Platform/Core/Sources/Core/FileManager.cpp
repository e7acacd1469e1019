#include <Core/FileManager.h>

#include <Core/ErrorObject.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace fs = std::filesystem;

namespace {

ErrorObject fileError(std::int64_t code, const fs::path& path, int errnoValue, std::string_view action) {
    ErrorObject::UserInfo info{{std::string(kFilePathErrorKey), path.string()}};
    if (errnoValue != 0) {
        info["NSUnderlyingErrorDomain"] = std::string(kPOSIXErrorDomain);
        info["NSUnderlyingErrorCode"] = std::to_string(ErrorObject::posixCodeForErrno(errnoValue));
        info[std::string(kLocalizedDescriptionKey)] = "Could not " + std::string(action) + " “" +
                                                      path.filename().string() +
                                                      "”: " + std::strerror(errnoValue);
    }
    return ErrorObject(std::string(kCocoaErrorDomain), code, std::move(info));
}

std::int64_t readCode(int errnoValue) {
    switch (errnoValue) {
        case ENOENT:
        case ENOTDIR:
            return CocoaError::fileReadNoSuchFile;
        case EACCES:
        case EPERM:
            return CocoaError::fileReadNoPermission;
        default:
            return CocoaError::fileReadUnknown;
    }
}

std::int64_t writeCode(int errnoValue) {
    switch (errnoValue) {
        case ENOENT:
        case ENOTDIR:
            return CocoaError::fileNoSuchFile;
        case EACCES:
        case EPERM:
        case EROFS:
            return CocoaError::fileWriteNoPermission;
        case EEXIST:
        case ENOTEMPTY:
            return CocoaError::fileWriteFileExists;
        case ENOSPC:
            return CocoaError::fileWriteOutOfSpace;
        default:
            return CocoaError::fileWriteUnknown;
    }
}

[[noreturn]] void throwWrite(const fs::path& path, const std::error_code& ec, std::string_view action) {
    throw fileError(writeCode(ec.value()), path, ec.value(), action);
}

constexpr mode_t kPrivateFolderMode = 0700;
constexpr mode_t kPrivateFileMode = 0600;

// Creates the folder and any missing parents with mode 0700 (set after mkdir, which the umask
// narrows). Folders that exist keep their mode.
std::error_code createPrivateDirectories(const fs::path& path) {
    std::error_code ec;
    if (path.empty() || fs::is_directory(path, ec)) return {};
    const fs::path parent = path.parent_path();
    if (!parent.empty() && parent != path) {
        if (auto error = createPrivateDirectories(parent)) return error;
    }
    if (::mkdir(path.c_str(), kPrivateFolderMode) != 0) {
        const int error = errno;
        if (error == EEXIST && fs::is_directory(path, ec)) return {};
        return std::error_code(error, std::generic_category());
    }
    ::chmod(path.c_str(), kPrivateFolderMode);
    return {};
}

}  // namespace

FileManager& FileManager::defaultManager() {
    static FileManager manager;
    return manager;
}

fs::path FileManager::homeDirectory() const {
    if (const char* home = std::getenv("MIREVAN_HOME"); home && *home) return fs::path(home);
    const char* user = std::getenv("HOME");
    return fs::path(user && *user ? user : "/tmp") / ".local" / "share" / "mirevan";
}

fs::path FileManager::path(SearchPathDirectory directory) const {
    fs::path home = homeDirectory();
    fs::path result;
    switch (directory) {
        case SearchPathDirectory::documents:
            result = home / "Documents";
            break;
        case SearchPathDirectory::library:
            result = home / "Library";
            break;
        case SearchPathDirectory::caches:
            result = home / "Library" / "Caches";
            break;
        case SearchPathDirectory::applicationSupport:
            result = home / "Library" / "Application Support";
            break;
    }
    createPrivateDirectories(result);
    return result;
}

fs::path FileManager::temporaryDirectory() const {
    fs::path result = homeDirectory() / "tmp";
    createPrivateDirectories(result);
    return result;
}

bool FileManager::fileExists(const fs::path& path) const {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec)) && !ec;
}

bool FileManager::directoryExists(const fs::path& path) const {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

void FileManager::createDirectory(const fs::path& path, bool withIntermediateDirectories) const {
    std::error_code ec;
    if (withIntermediateDirectories) {
        ec = createPrivateDirectories(path);
        if (!ec && !fs::is_directory(path)) ec = std::make_error_code(std::errc::file_exists);
    } else if (::mkdir(path.c_str(), kPrivateFolderMode) != 0) {
        ec = std::error_code(errno, std::generic_category());
    } else {
        ::chmod(path.c_str(), kPrivateFolderMode);
    }
    if (ec) throwWrite(path, ec, "create");
}

void FileManager::moveItem(const fs::path& from, const fs::path& to) const {
    if (!fileExists(from)) throw fileError(CocoaError::fileNoSuchFile, from, ENOENT, "move");
    if (fileExists(to)) throw fileError(CocoaError::fileWriteFileExists, to, EEXIST, "move to");
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec) throwWrite(to, ec, "move to");
}

void FileManager::copyItem(const fs::path& from, const fs::path& to) const {
    if (!fileExists(from)) throw fileError(CocoaError::fileReadNoSuchFile, from, ENOENT, "copy");
    if (fileExists(to)) throw fileError(CocoaError::fileWriteFileExists, to, EEXIST, "copy to");
    std::error_code ec;
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
    if (ec) throwWrite(to, ec, "copy to");
}

void FileManager::removeItem(const fs::path& path) const {
    if (!fileExists(path)) throw fileError(CocoaError::fileNoSuchFile, path, ENOENT, "remove");
    std::error_code ec;
    fs::remove_all(path, ec);
    if (ec) throwWrite(path, ec, "remove");
}

std::vector<std::string> FileManager::contentsOfDirectory(const fs::path& path) const {
    std::error_code ec;
    std::vector<std::string> names;
    for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    if (ec) throw fileError(readCode(ec.value()), path, ec.value(), "list");
    std::sort(names.begin(), names.end());
    return names;
}

namespace {
Date dateOf(const struct statx_timestamp& t) {
    return Date(static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9);
}
timespec timespecOf(std::optional<Date> date) {
    if (!date) return {0, UTIME_OMIT};
    const double seconds = std::floor(date->secondsSince1970);
    return {static_cast<time_t>(seconds), static_cast<long>((date->secondsSince1970 - seconds) * 1e9)};
}
}  // namespace

FileAttributes FileManager::attributesOfItem(const fs::path& path) const {
    struct statx info {};
    if (::statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &info) != 0)
        throw fileError(readCode(errno), path, errno, "read the attributes of");
    FileAttributes attributes;
    if (S_ISREG(info.stx_mode))
        attributes.type = FileType::regular;
    else if (S_ISDIR(info.stx_mode))
        attributes.type = FileType::directory;
    else if (S_ISLNK(info.stx_mode))
        attributes.type = FileType::symbolicLink;
    else
        attributes.type = FileType::other;
    attributes.size = static_cast<std::uint64_t>(info.stx_size);
    // statx counts blocks of 512 bytes whatever the file system's block size.
    attributes.allocatedSize = static_cast<std::uint64_t>(info.stx_blocks) * 512;
    attributes.modificationDate = dateOf(info.stx_mtime);
    attributes.accessDate = dateOf(info.stx_atime);
    if (info.stx_mask & STATX_BTIME) attributes.creationDate = dateOf(info.stx_btime);
    return attributes;
}

void FileManager::setDates(const fs::path& path, std::optional<Date> accessDate,
                           std::optional<Date> modificationDate) const {
    const timespec times[2] = {timespecOf(accessDate), timespecOf(modificationDate)};
    if (::utimensat(AT_FDCWD, path.c_str(), times, 0) != 0)
        throw fileError(writeCode(errno), path, errno, "set the dates of");
}

Data FileManager::contents(const fs::path& path) const {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw fileError(readCode(errno), path, errno, "read");
    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[65536];
    while (true) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            int error = errno;
            ::close(fd);
            throw fileError(readCode(error), path, error, "read");
        }
        if (n == 0) break;
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    ::close(fd);
    return Data(std::move(bytes));
}

std::optional<Data> FileManager::contentsIfReadable(const fs::path& path) const {
    try {
        return contents(path);
    } catch (const ErrorObject&) {
        return std::nullopt;
    }
}

namespace {

// The temporary file of a write of `path`: a hidden name beside it, the last six characters random.
std::string temporaryNamePrefix(const fs::path& path) {
    return std::string(".").append(path.filename().string()).append(".");
}
constexpr std::size_t kTemporarySuffixLength = 6;

}  // namespace

void FileManager::removeInterruptedWrites(const fs::path& path) const {
    const auto prefix = temporaryNamePrefix(path);
    std::error_code ec;
    for (fs::directory_iterator it(path.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        const auto name = it->path().filename().string();
        if (name.size() == prefix.size() + kTemporarySuffixLength && name.starts_with(prefix)) {
            std::error_code ignored;
            fs::remove(it->path(), ignored);
        }
    }
}

void FileManager::write(const Data& data, const fs::path& path) const {
    std::string name = temporaryNamePrefix(path).append(kTemporarySuffixLength, 'X');
    std::string temp = (path.parent_path() / name).string();
    int fd = ::mkstemp(temp.data());
    if (fd < 0) throw fileError(writeCode(errno), path, errno, "write");
    auto fail = [&](int error) {
        ::close(fd);
        ::unlink(temp.c_str());
        throw fileError(writeCode(error), path, error, "write");
    };
    std::size_t written = 0;
    while (written < data.size()) {
        ssize_t n = ::write(fd, data.data() + written, data.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) fail(errno);
        written += static_cast<std::size_t>(n);
    }
    if (::fchmod(fd, kPrivateFileMode) != 0) fail(errno);
    if (::fsync(fd) != 0) fail(errno);
    ::close(fd);
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        int error = errno;
        ::unlink(temp.c_str());
        throw fileError(writeCode(error), path, error, "write");
    }
}

void FileManager::preparePrivateFile(const fs::path& path) const {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, kPrivateFileMode);
    if (fd < 0) throw fileError(writeCode(errno), path, errno, "create");
    const int result = ::fchmod(fd, kPrivateFileMode);
    const int error = errno;
    ::close(fd);
    if (result != 0) throw fileError(writeCode(error), path, error, "protect");
}

}  // namespace platform

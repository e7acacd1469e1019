#include <Core/InputStream.h>

#include <fcntl.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace platform {

namespace {

class DataInputStream final : public InputStream {
public:
    explicit DataInputStream(Data data) : data_(std::move(data)) {}

    std::ptrdiff_t read(std::uint8_t* buffer, std::ptrdiff_t maxLength) override {
        if (streamStatus() == StreamStatus::closed || streamStatus() == StreamStatus::notOpen ||
            maxLength <= 0)
            return streamStatus() == StreamStatus::notOpen ? -1 : 0;
        const std::size_t count = std::min(static_cast<std::size_t>(maxLength), data_.size() - offset_);
        if (count > 0) std::memcpy(buffer, data_.data() + offset_, count);
        offset_ += count;
        if (offset_ == data_.size()) setStatus(StreamStatus::atEnd);
        return static_cast<std::ptrdiff_t>(count);
    }

    bool hasBytesAvailable() const override {
        return streamStatus() != StreamStatus::atEnd && streamStatus() != StreamStatus::closed &&
               offset_ < data_.size();
    }

private:
    Data data_;
    std::size_t offset_ = 0;
};

class FileInputStream final : public InputStream {
public:
    explicit FileInputStream(std::filesystem::path path) : path_(std::move(path)) {}
    ~FileInputStream() override { closeFile(); }

    void open() override {
        if (streamStatus() != StreamStatus::notOpen) return;
        fd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd_ < 0) {
            fail(ErrorObject::fromErrno(errno, {{std::string(kFilePathErrorKey), path_.string()}}));
            return;
        }
        setStatus(StreamStatus::open);
    }

    void close() override {
        closeFile();
        if (streamStatus() != StreamStatus::error) setStatus(StreamStatus::closed);
    }

    std::ptrdiff_t read(std::uint8_t* buffer, std::ptrdiff_t maxLength) override {
        if (streamStatus() == StreamStatus::error || streamStatus() == StreamStatus::notOpen) return -1;
        if (streamStatus() != StreamStatus::open || maxLength <= 0) return 0;
        while (true) {
            ssize_t n = ::read(fd_, buffer, static_cast<std::size_t>(maxLength));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                fail(ErrorObject::fromErrno(errno, {{std::string(kFilePathErrorKey), path_.string()}}));
                return -1;
            }
            if (n == 0) setStatus(StreamStatus::atEnd);
            return n;
        }
    }

    bool hasBytesAvailable() const override {
        // A file cannot tell without reading; it has bytes until a read finds the end.
        return streamStatus() == StreamStatus::open || streamStatus() == StreamStatus::notOpen;
    }

private:
    void closeFile() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

    std::filesystem::path path_;
    int fd_ = -1;
};

}  // namespace

std::shared_ptr<InputStream> InputStream::withData(Data data) {
    return std::make_shared<DataInputStream>(std::move(data));
}

std::shared_ptr<InputStream> InputStream::withURL(const URL& url) {
    if (!url.isFileURL()) return nullptr;
    return withFile(url.filePath());
}

std::shared_ptr<InputStream> InputStream::withFile(const std::filesystem::path& path) {
    return std::make_shared<FileInputStream>(path);
}

void InputStream::open() {
    if (status_ == StreamStatus::notOpen) status_ = StreamStatus::open;
}

void InputStream::close() {
    if (status_ != StreamStatus::error) status_ = StreamStatus::closed;
}

bool InputStream::getBuffer(const std::uint8_t**, std::size_t*) {
    return false;
}

bool InputStream::setProperty(const std::string&, const std::string&) {
    return false;
}

std::optional<std::string> InputStream::propertyForKey(const std::string&) const {
    return std::nullopt;
}

}  // namespace platform

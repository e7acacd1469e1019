#include <Core/OutputStream.h>

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>

namespace platform {

namespace {

class MemoryOutputStream final : public OutputStream {
public:
    void open() override {
        if (streamStatus() == StreamStatus::notOpen) setStatus(StreamStatus::open);
    }
    void close() override { setStatus(StreamStatus::closed); }

    std::ptrdiff_t write(const std::uint8_t* buffer, std::ptrdiff_t length) override {
        if (streamStatus() != StreamStatus::open) return -1;
        if (length <= 0) return 0;
        data_.append(buffer, static_cast<std::size_t>(length));
        return length;
    }

    Data dataWritten() const override { return data_; }

private:
    Data data_;
};

class FileOutputStream final : public OutputStream {
public:
    FileOutputStream(std::filesystem::path path, bool append) : path_(std::move(path)), append_(append) {}
    ~FileOutputStream() override {
        if (fd_ >= 0) ::close(fd_);
    }

    void open() override {
        if (streamStatus() != StreamStatus::notOpen) return;
        fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (append_ ? O_APPEND : O_TRUNC), 0600);
        if (fd_ < 0) {
            fail(ErrorObject::fromErrno(errno, {{std::string(kFilePathErrorKey), path_.string()}}));
            return;
        }
        setStatus(StreamStatus::open);
    }

    void close() override {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        if (streamStatus() != StreamStatus::error) setStatus(StreamStatus::closed);
    }

    std::ptrdiff_t write(const std::uint8_t* buffer, std::ptrdiff_t length) override {
        if (streamStatus() != StreamStatus::open) return -1;
        std::ptrdiff_t written = 0;
        while (written < length) {
            ssize_t n = ::write(fd_, buffer + written, static_cast<std::size_t>(length - written));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                fail(ErrorObject::fromErrno(errno, {{std::string(kFilePathErrorKey), path_.string()}}));
                return -1;
            }
            written += n;
        }
        return written;
    }

private:
    std::filesystem::path path_;
    bool append_;
    int fd_ = -1;
};

}  // namespace

std::shared_ptr<OutputStream> OutputStream::toMemory() {
    return std::make_shared<MemoryOutputStream>();
}

std::shared_ptr<OutputStream> OutputStream::toFile(const std::filesystem::path& path, bool append) {
    return std::make_shared<FileOutputStream>(path, append);
}

bool OutputStream::hasSpaceAvailable() const {
    return status_ == StreamStatus::open;
}

}  // namespace platform

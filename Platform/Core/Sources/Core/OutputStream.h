#pragma once

#include <Core/Data.h>
#include <Core/ErrorObject.h>
#include <Core/InputStream.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

namespace platform {

// A sink of bytes written in pieces: to memory or to a file.
class OutputStream {
public:
    virtual ~OutputStream() = default;

    static std::shared_ptr<OutputStream> toMemory();
    // The file is created (or truncated, unless appending) when the stream opens; a file that
    // cannot be created puts the stream in the error state.
    static std::shared_ptr<OutputStream> toFile(const std::filesystem::path& path, bool append = false);

    virtual void open() = 0;
    virtual void close() = 0;
    // The count written, or -1 on error (see streamError).
    virtual std::ptrdiff_t write(const std::uint8_t* buffer, std::ptrdiff_t length) = 0;
    virtual bool hasSpaceAvailable() const;

    virtual StreamStatus streamStatus() const { return status_; }
    virtual std::optional<ErrorObject> streamError() const { return error_; }

    // What a memory stream holds so far; empty for file streams.
    virtual Data dataWritten() const { return {}; }

protected:
    void setStatus(StreamStatus status) { status_ = status; }
    void fail(ErrorObject error) {
        error_ = std::move(error);
        status_ = StreamStatus::error;
    }

private:
    StreamStatus status_ = StreamStatus::notOpen;
    std::optional<ErrorObject> error_;
};

}  // namespace platform

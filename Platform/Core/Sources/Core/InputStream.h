#pragma once

#include <Core/Data.h>
#include <Core/ErrorObject.h>
#include <Core/URL.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace platform {

enum class StreamStatus {
    notOpen = 0,
    opening = 1,
    open = 2,
    reading = 3,
    writing = 4,
    atEnd = 5,
    closed = 6,
    error = 7
};

class InputStream;

// Told of stream events. The streams here are read by polling and send none themselves;
// the type exists so streams can hold and report a delegate.
class StreamDelegate {
public:
    virtual ~StreamDelegate() = default;
};

// A source of bytes read in pieces. Subclasses override the virtual operations; the factories
// make streams over memory and over files.
class InputStream {
public:
    virtual ~InputStream() = default;

    static std::shared_ptr<InputStream> withData(Data data);
    // Null for URLs that are not file URLs. A missing file shows as an error when opened.
    static std::shared_ptr<InputStream> withURL(const URL& url);
    static std::shared_ptr<InputStream> withFile(const std::filesystem::path& path);

    virtual void open();
    virtual void close();
    // Up to maxLength bytes into buffer: the count read, 0 at the end, -1 on error.
    virtual std::ptrdiff_t read(std::uint8_t* buffer, std::ptrdiff_t maxLength) = 0;
    virtual bool hasBytesAvailable() const = 0;
    // Direct access to buffered bytes; none of these streams offers it.
    virtual bool getBuffer(const std::uint8_t** buffer, std::size_t* length);

    virtual StreamStatus streamStatus() const { return status_; }
    virtual std::optional<ErrorObject> streamError() const { return error_; }

    virtual std::shared_ptr<StreamDelegate> delegate() const { return delegate_.lock(); }
    virtual void setDelegate(const std::shared_ptr<StreamDelegate>& delegate) { delegate_ = delegate; }
    virtual bool setProperty(const std::string& value, const std::string& key);
    virtual std::optional<std::string> propertyForKey(const std::string& key) const;

protected:
    void setStatus(StreamStatus status) { status_ = status; }
    void fail(ErrorObject error) {
        error_ = std::move(error);
        status_ = StreamStatus::error;
    }

private:
    StreamStatus status_ = StreamStatus::notOpen;
    std::optional<ErrorObject> error_;
    std::weak_ptr<StreamDelegate> delegate_;
};

}  // namespace platform

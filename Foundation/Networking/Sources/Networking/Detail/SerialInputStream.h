#pragma once

#include <Core/InputStream.h>

#include <memory>
#include <vector>

namespace mirevan::detail {

// Reads its member streams one after another, polled only; members are never closed by it.
class SerialInputStream final : public platform::InputStream {
public:
    explicit SerialInputStream(std::vector<std::shared_ptr<platform::InputStream>> streams)
        : streams_(std::move(streams)) {}

    void open() override { setStatus(platform::StreamStatus::open); }
    void close() override { setStatus(platform::StreamStatus::closed); }
    std::ptrdiff_t read(std::uint8_t* buffer, std::ptrdiff_t maxLength) override;
    bool hasBytesAvailable() const override { return currentIndex_ < streams_.size(); }
    bool getBuffer(const std::uint8_t**, std::size_t*) override { return false; }
    bool setProperty(const std::string&, const std::string&) override { return false; }
    std::optional<std::string> propertyForKey(const std::string&) const override { return std::nullopt; }

private:
    std::vector<std::shared_ptr<platform::InputStream>> streams_;
    std::size_t currentIndex_ = 0;
};

}  // namespace mirevan::detail

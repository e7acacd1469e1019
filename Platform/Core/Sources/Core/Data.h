#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// An immutable-by-default byte buffer: request and response bodies, file contents, digests.
class Data {
public:
    Data() = default;
    explicit Data(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
    explicit Data(std::string_view text) : bytes_(text.begin(), text.end()) {}
    Data(const void* bytes, std::size_t count);

    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    std::vector<std::uint8_t>& mutableBytes() { return bytes_; }
    const std::uint8_t* data() const { return bytes_.data(); }
    std::size_t size() const { return bytes_.size(); }
    bool empty() const { return bytes_.empty(); }

    // The bytes as they stand (no decoding): the usual way to read a UTF-8 body.
    std::string toString() const { return {bytes_.begin(), bytes_.end()}; }
    std::string_view view() const;

    void append(const Data& other);
    void append(std::string_view text);
    void append(const void* bytes, std::size_t count);

    // Bytes [offset, offset + count), clamped to the buffer.
    Data subdata(std::size_t offset, std::size_t count) const;

    std::string base64EncodedString() const;
    // Standard alphabet with padding; whitespace is not accepted. Empty when malformed.
    static std::optional<Data> fromBase64(std::string_view text);

    std::string hexString() const;

    friend bool operator==(const Data&, const Data&) = default;

private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace platform

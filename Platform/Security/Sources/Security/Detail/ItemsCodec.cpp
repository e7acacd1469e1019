#include "Security/Detail/ItemsCodec.h"

namespace platform::security::detail {

namespace {

void putLength(std::vector<std::uint8_t>& out, std::size_t length) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(length >> shift));
}

void putBytes(std::vector<std::uint8_t>& out, const std::uint8_t* bytes, std::size_t count) {
    putLength(out, count);
    out.insert(out.end(), bytes, bytes + count);
}

class Reader {
public:
    explicit Reader(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}

    std::optional<std::uint32_t> length() {
        if (bytes_.size() - offset_ < 4) return std::nullopt;
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) value |= std::uint32_t{bytes_[offset_ + i]} << (8 * i);
        offset_ += 4;
        return value;
    }

    std::optional<std::vector<std::uint8_t>> chunk() {
        auto count = length();
        if (!count || bytes_.size() - offset_ < *count) return std::nullopt;
        std::vector<std::uint8_t> out(bytes_.begin() + offset_, bytes_.begin() + offset_ + *count);
        offset_ += *count;
        return out;
    }

    bool atEnd() const { return offset_ == bytes_.size(); }

private:
    const std::vector<std::uint8_t>& bytes_;
    std::size_t offset_ = 0;
};

}  // namespace

std::vector<std::uint8_t> encodeItems(const Items& items) {
    std::vector<std::uint8_t> out;
    putLength(out, items.size());
    for (const auto& [account, value] : items) {
        putBytes(out, reinterpret_cast<const std::uint8_t*>(account.data()), account.size());
        putBytes(out, value.data(), value.size());
    }
    return out;
}

std::optional<Items> decodeItems(const std::vector<std::uint8_t>& bytes) {
    Reader reader(bytes);
    auto count = reader.length();
    if (!count) return std::nullopt;
    Items items;
    for (std::uint32_t i = 0; i < *count; ++i) {
        auto account = reader.chunk();
        if (!account) return std::nullopt;
        auto value = reader.chunk();
        if (!value) return std::nullopt;
        items.insert_or_assign(std::string(account->begin(), account->end()), Data(std::move(*value)));
    }
    if (!reader.atEnd()) return std::nullopt;
    return items;
}

}  // namespace platform::security::detail

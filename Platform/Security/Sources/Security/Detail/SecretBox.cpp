#include "Security/Detail/SecretBox.h"

#include <sodium.h>
#include <algorithm>

namespace platform::security::detail {

namespace {

constexpr std::array<std::uint8_t, 4> kHeader{'M', 'V', 'K', '1'};

static_assert(SecretKey::size == crypto_secretbox_KEYBYTES);

}  // namespace

SecretKey::~SecretKey() {
    sodium_memzero(bytes_.data(), bytes_.size());
}

void SecretKey::randomize() {
    randombytes_buf(bytes_.data(), size);
}

bool cryptoAvailable() {
    static const bool available = sodium_init() >= 0;
    return available;
}

std::vector<std::uint8_t> seal(const std::vector<std::uint8_t>& plaintext, const SecretKey& key) {
    std::vector<std::uint8_t> sealed(kHeader.size() + crypto_secretbox_NONCEBYTES +
                                     crypto_secretbox_MACBYTES + plaintext.size());
    std::copy(kHeader.begin(), kHeader.end(), sealed.begin());
    std::uint8_t* nonce = sealed.data() + kHeader.size();
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, plaintext.data(), plaintext.size(), nonce,
                          key.data());
    return sealed;
}

std::optional<std::vector<std::uint8_t>> open(const std::vector<std::uint8_t>& sealed, const SecretKey& key) {
    constexpr std::size_t overhead = kHeader.size() + crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    if (sealed.size() < overhead || !std::equal(kHeader.begin(), kHeader.end(), sealed.begin())) {
        return std::nullopt;
    }
    const std::uint8_t* nonce = sealed.data() + kHeader.size();
    const std::uint8_t* box = nonce + crypto_secretbox_NONCEBYTES;
    const std::size_t boxSize = sealed.size() - kHeader.size() - crypto_secretbox_NONCEBYTES;
    std::vector<std::uint8_t> plaintext(boxSize - crypto_secretbox_MACBYTES);
    if (crypto_secretbox_open_easy(plaintext.data(), box, boxSize, nonce, key.data()) != 0) {
        return std::nullopt;
    }
    return plaintext;
}

void wipe(std::vector<std::uint8_t>& bytes) {
    if (!bytes.empty()) sodium_memzero(bytes.data(), bytes.size());
}

}  // namespace platform::security::detail

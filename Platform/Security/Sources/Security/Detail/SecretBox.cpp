#include "Security/Detail/SecretBox.h"

#include <sodium.h>
#include <algorithm>

namespace platform::security::detail {

namespace {

// The earlier format: secret box, no context.
constexpr std::array<std::uint8_t, 4> kEarlierHeader{'M', 'V', 'K', '1'};
// The current one: AEAD with the header and the context as associated data.
constexpr std::array<std::uint8_t, 4> kHeader{'M', 'V', 'K', '2'};

static_assert(SecretKey::size == crypto_secretbox_KEYBYTES);
static_assert(SecretKey::size == crypto_aead_xchacha20poly1305_ietf_KEYBYTES);

std::vector<std::uint8_t> associatedData(std::string_view context) {
    // Sized once and filled: g++ 12 at -O3 takes the growing insert for an overflow of the header.
    std::vector<std::uint8_t> data(kHeader.size() + context.size());
    const auto afterHeader = std::copy(kHeader.begin(), kHeader.end(), data.begin());
    std::copy(context.begin(), context.end(), afterHeader);
    return data;
}

std::optional<std::vector<std::uint8_t>> openEarlier(const std::vector<std::uint8_t>& sealed,
                                                     const SecretKey& key) {
    constexpr std::size_t overhead =
        kEarlierHeader.size() + crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    if (sealed.size() < overhead) return std::nullopt;
    const std::uint8_t* nonce = sealed.data() + kEarlierHeader.size();
    const std::uint8_t* box = nonce + crypto_secretbox_NONCEBYTES;
    const std::size_t boxSize = sealed.size() - kEarlierHeader.size() - crypto_secretbox_NONCEBYTES;
    std::vector<std::uint8_t> plaintext(boxSize - crypto_secretbox_MACBYTES);
    if (crypto_secretbox_open_easy(plaintext.data(), box, boxSize, nonce, key.data()) != 0)
        return std::nullopt;
    return plaintext;
}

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

std::vector<std::uint8_t> seal(const std::vector<std::uint8_t>& plaintext, const SecretKey& key,
                               std::string_view context) {
    constexpr std::size_t nonceSize = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
    std::vector<std::uint8_t> sealed(kHeader.size() + nonceSize + plaintext.size() +
                                     crypto_aead_xchacha20poly1305_ietf_ABYTES);
    std::copy(kHeader.begin(), kHeader.end(), sealed.begin());
    std::uint8_t* nonce = sealed.data() + kHeader.size();
    randombytes_buf(nonce, nonceSize);
    const auto ad = associatedData(context);
    unsigned long long boxSize = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(nonce + nonceSize, &boxSize, plaintext.data(),
                                               plaintext.size(), ad.data(), ad.size(), nullptr, nonce,
                                               key.data());
    return sealed;
}

std::optional<Opened> open(const std::vector<std::uint8_t>& sealed, const SecretKey& key,
                           std::string_view context) {
    if (sealed.size() >= kEarlierHeader.size() &&
        std::equal(kEarlierHeader.begin(), kEarlierHeader.end(), sealed.begin())) {
        auto plaintext = openEarlier(sealed, key);
        if (!plaintext) return std::nullopt;
        return Opened{std::move(*plaintext), true};
    }
    constexpr std::size_t nonceSize = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
    constexpr std::size_t overhead = kHeader.size() + nonceSize + crypto_aead_xchacha20poly1305_ietf_ABYTES;
    if (sealed.size() < overhead || !std::equal(kHeader.begin(), kHeader.end(), sealed.begin()))
        return std::nullopt;
    const std::uint8_t* nonce = sealed.data() + kHeader.size();
    const std::uint8_t* box = nonce + nonceSize;
    const std::size_t boxSize = sealed.size() - kHeader.size() - nonceSize;
    const auto ad = associatedData(context);
    Opened opened;
    opened.plaintext.resize(boxSize - crypto_aead_xchacha20poly1305_ietf_ABYTES);
    unsigned long long plainSize = 0;
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(opened.plaintext.data(), &plainSize, nullptr, box, boxSize,
                                                   ad.data(), ad.size(), nonce, key.data()) != 0)
        return std::nullopt;
    return opened;
}

void wipe(std::vector<std::uint8_t>& bytes) {
    if (!bytes.empty()) sodium_memzero(bytes.data(), bytes.size());
}

}  // namespace platform::security::detail

#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace platform::security::detail {

// The symmetric key that seals keychain files; wiped from memory when it goes.
class SecretKey {
public:
    static constexpr std::size_t size = 32;

    SecretKey() = default;
    SecretKey(const SecretKey&) = delete;
    SecretKey& operator=(const SecretKey&) = delete;
    ~SecretKey();

    // Fills the key with fresh random bytes.
    void randomize();

    std::uint8_t* data() { return bytes_.data(); }
    const std::uint8_t* data() const { return bytes_.data(); }

private:
    std::array<std::uint8_t, size> bytes_{};
};

// False when the crypto library could not be initialised (then nothing can be sealed or opened).
bool cryptoAvailable();

// Authenticated encryption with a fresh random nonce, bound to `context` (the keychain service), so
// that sealed bytes copied to another service do not open there: a short header, the nonce, then
// the box.
std::vector<std::uint8_t> seal(const std::vector<std::uint8_t>& plaintext, const SecretKey& key,
                               std::string_view context);

struct Opened {
    std::vector<std::uint8_t> plaintext;
    // Sealed in the earlier format, which bound no context: to be sealed again in the current one.
    bool earlierFormat = false;
};

// Nothing when the bytes were not sealed with this key for this context, or were changed since.
// Bytes of the earlier format open with the key alone.
std::optional<Opened> open(const std::vector<std::uint8_t>& sealed, const SecretKey& key,
                           std::string_view context);

// Overwrites the bytes before they are released.
void wipe(std::vector<std::uint8_t>& bytes);

}  // namespace platform::security::detail

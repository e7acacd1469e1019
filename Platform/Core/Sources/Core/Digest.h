#pragma once

#include <Core/Data.h>

#include <string>
#include <string_view>

namespace platform {

// MD5 (RFC 1321) of the bytes, over OpenSSL.
Data md5(std::string_view bytes);
inline Data md5(const Data& data) {
    return md5(data.view());
}
// 32 lower-case hexadecimal digits.
std::string md5Hex(std::string_view bytes);

// SHA-256 (FIPS 180-4) of the bytes, over OpenSSL.
Data sha256(std::string_view bytes);
// 64 lower-case hexadecimal digits.
std::string sha256Hex(std::string_view bytes);

}  // namespace platform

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

}  // namespace platform

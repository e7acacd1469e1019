#include <Core/Digest.h>

#include <openssl/evp.h>

namespace platform {

Data md5(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr);
    return Data(digest, length);
}

std::string md5Hex(std::string_view bytes) {
    return md5(bytes).hexString();
}

Data sha256(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
    return Data(digest, length);
}

std::string sha256Hex(std::string_view bytes) {
    return sha256(bytes).hexString();
}

}  // namespace platform

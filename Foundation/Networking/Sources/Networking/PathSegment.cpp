#include <Networking/PathSegment.h>

#include <Core/ErrorObject.h>

namespace mirevan {

namespace {

bool isUnreserved(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

}  // namespace

std::string pathSegment(std::string_view id) {
    if (id.empty() || id == "." || id == "..")
        throw platform::ErrorObject::urlError(platform::URLError::badURL,
                                              {{std::string(platform::kLocalizedDescriptionKey),
                                                "An identifier cannot be used as a path segment"}});
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string segment;
    segment.reserve(id.size());
    for (const unsigned char c : id) {
        if (isUnreserved(c)) {
            segment += static_cast<char>(c);
        } else {
            segment += '%';
            segment += hex[c >> 4];
            segment += hex[c & 0xF];
        }
    }
    return segment;
}

}  // namespace mirevan

#include <Core/PercentEncoding.h>

#include <Core/Hex.h>
#include <Core/Utf8.h>

namespace platform {

namespace {

bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

bool isSubDelimiter(unsigned char c) {
    return std::string_view("!$&'()*+,;=").find(static_cast<char>(c)) != std::string_view::npos;
}

}  // namespace

bool isAllowed(unsigned char c, URLCharacterSet set) {
    if (c >= 0x80) return false;
    if (isUnreserved(c)) return true;
    switch (set) {
        case URLCharacterSet::user:
        case URLCharacterSet::password:
            return isSubDelimiter(c);
        case URLCharacterSet::host:
            return isSubDelimiter(c) || c == ':' || c == '[' || c == ']';
        case URLCharacterSet::path:
            return (isSubDelimiter(c) && c != ';') || c == ':' || c == '@' || c == '/';
        case URLCharacterSet::query:
        case URLCharacterSet::fragment:
            return isSubDelimiter(c) || c == ':' || c == '@' || c == '/' || c == '?';
        case URLCharacterSet::queryItemName:
            return isAllowed(c, URLCharacterSet::query) && c != '&' && c != '=';
        case URLCharacterSet::queryItemValue:
            return isAllowed(c, URLCharacterSet::query) && c != '&';
    }
    return false;
}

std::string addingPercentEncoding(std::string_view text, URLCharacterSet allowed) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        if (isAllowed(c, allowed)) {
            out += ch;
        } else {
            out += '%';
            out += kDigits[c >> 4];
            out += kDigits[c & 15];
        }
    }
    return out;
}

std::optional<std::string> removingPercentEncoding(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size()) return std::nullopt;
        const auto hi = hexDigitValue(text[i + 1]);
        const auto lo = hexDigitValue(text[i + 2]);
        if (!hi || !lo) return std::nullopt;
        out += static_cast<char>(*hi * 16 + *lo);
        i += 2;
    }
    if (!isValidUTF8(out)) return std::nullopt;
    return out;
}

}  // namespace platform

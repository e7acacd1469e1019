#include <CommonAssets/Detail/LocalizedFormat.h>

namespace mirevan::l10n_detail {

namespace {

// The position of "%n$@" starting at text[at] (just after the '%'), and the length of "n$@"; none
// when the text there is not that form. Positions too large for any argument list count as missing.
bool readPosition(std::string_view text, std::size_t at, std::size_t& position, std::size_t& length) {
    std::size_t i = at;
    std::size_t value = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        if (value < 1'000'000) value = value * 10 + static_cast<std::size_t>(text[i] - '0');
        ++i;
    }
    if (i == at || i + 1 >= text.size() || text[i] != '$' || text[i + 1] != '@') return false;
    position = value;
    length = i + 2 - at;
    return true;
}

}  // namespace

std::string formatLocalized(std::string_view text, std::span<const std::string> arguments) {
    if (text.find('%') == std::string_view::npos) return std::string(text);
    std::string result;
    result.reserve(text.size() + 16 * arguments.size());
    std::size_t next = 0;  // the argument a plain "%@" takes
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t percent = text.find('%', i);
        if (percent == std::string_view::npos || percent + 1 == text.size()) {
            result.append(text.substr(i));
            break;
        }
        result.append(text.substr(i, percent - i));
        const char kind = text[percent + 1];
        std::size_t position = 0, length = 0;
        if (kind == '%') {
            result += '%';
            i = percent + 2;
        } else if (kind == '@') {
            if (next < arguments.size()) result += arguments[next];
            ++next;
            i = percent + 2;
        } else if (readPosition(text, percent + 1, position, length)) {
            if (position >= 1 && position <= arguments.size()) result += arguments[position - 1];
            i = percent + 1 + length;
        } else {
            result += '%';
            i = percent + 1;
        }
    }
    return result;
}

}  // namespace mirevan::l10n_detail

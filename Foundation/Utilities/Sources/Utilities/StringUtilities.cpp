#include <Utilities/StringUtilities.h>

#include <Core/Digest.h>

namespace mirevan {

std::string replacingOccurrences(std::string_view text, std::string_view placeholder,
                                 std::string_view value) {
    if (placeholder.empty()) return std::string(text);
    std::string result;
    result.reserve(text.size());
    std::size_t from = 0;
    for (auto at = text.find(placeholder); at != std::string_view::npos; at = text.find(placeholder, from)) {
        result.append(text.substr(from, at - from));
        result.append(value);
        from = at + placeholder.size();
    }
    result.append(text.substr(from));
    return result;
}

std::string md5Hex(std::string_view text) {
    return platform::md5Hex(text);
}

std::string replacingBotName(std::string_view text, std::string_view name) {
    return replacingOccurrences(text, "{botname}", name);
}

}  // namespace mirevan

#include <Mirevan/Utilities/ActionKit/ReuseIdentifier.h>

namespace mirevan {

std::string reuseIdentifier(std::string_view name) {
    std::string_view last;
    std::size_t start = 0;
    while (start <= name.size()) {
        const auto dot = name.find('.', start);
        const auto piece =
            name.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        if (!piece.empty()) last = piece;
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return std::string(last);
}

}  // namespace mirevan

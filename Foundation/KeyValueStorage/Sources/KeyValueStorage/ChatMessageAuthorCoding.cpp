#include "KeyValueStorage/PersonalDefaultsStorage.h"

#include <CommonTypes/SingleCaseCoding.h>

namespace platform {

namespace {

using Author = mirevan::PersonalDefaultsStorage::ChatMessageAuthor;

constexpr std::pair<Author, std::string_view> kCases[] = {{Author::bot, "bot"}, {Author::user, "user"}};

}  // namespace

// Only the case names count; other members are ignored. Exactly one case name must be present,
// and its value must be an object (whose contents are ignored).
Author Coding<Author>::decode(const Decoder& decoder) {
    constexpr std::array<std::string_view, 2> names{kCases[0].second, kCases[1].second};
    const KeyedDecodingContainer container = decoder.container();
    const auto index = mirevan::detail::singleCaseIndex(container, names, typeName());
    container.nestedContainer(names[index]);
    return kCases[index].first;
}

void Coding<Author>::encode(Encoder& encoder, Author value) {
    for (const auto& [author, name] : kCases) {
        if (author == value) encoder.container().nestedContainer(name);
    }
}

}  // namespace platform

#include "KeyValueStorage/PersonalDefaultsStorage.h"

namespace platform {

namespace {

using Author = mirevan::PersonalDefaultsStorage::ChatMessageAuthor;

constexpr std::pair<Author, std::string_view> kCases[] = {{Author::bot, "bot"}, {Author::user, "user"}};

} // namespace

// Only the case names count; other members are ignored. Exactly one case name must be present,
// and its value must be an object (whose contents are ignored).
Author Coding<Author>::decode(const Decoder& decoder) {
    KeyedDecodingContainer container = decoder.container();
    std::optional<Author> found;
    int count = 0;
    for (const auto& [author, name] : kCases) {
        if (!container.contains(name))
            continue;
        ++count;
        found = author;
    }
    if (count != 1) {
        throw DecodingError::typeMismatch(
            typeName(),
            CodingErrorContext{decoder.codingPath(), "Invalid number of keys found, expected one.", nullptr});
    }
    for (const auto& [author, name] : kCases) {
        if (author == *found)
            container.nestedContainer(name);
    }
    return *found;
}

void Coding<Author>::encode(Encoder& encoder, Author value) {
    for (const auto& [author, name] : kCases) {
        if (author == value)
            encoder.container().nestedContainer(name);
    }
}

} // namespace platform

#include <Mirevan/Model/Entities/SavedDiaryContentEntryEntity.h>

#include <Mirevan/Model/Entities/JSONKeyMappings.h>

#include <array>
#include <utility>

namespace mirevan {

using Entity = SavedDiaryContentEntryEntity;

namespace {

constexpr std::array<std::pair<Entity::EntryType, std::string_view>, 3> kTypes{{
    {Entity::EntryType::text, "text"},
    {Entity::EntryType::textAndImage, "text_with_image"},
    {Entity::EntryType::summary, "summary"},
}};

// The reactions are sent and stored capitalised.
constexpr std::array<std::pair<Entity::EntryReaction, std::string_view>, 2> kReactions{{
    {Entity::EntryReaction::upvote, "Upvote"},
    {Entity::EntryReaction::downvote, "Downvote"},
}};

template <class Table>
auto caseOf(const Table& table, const std::optional<std::string>& raw)
    -> std::optional<typename Table::value_type::first_type> {
    if (!raw) return std::nullopt;
    for (const auto& [value, text] : table) {
        if (text == *raw) return value;
    }
    return std::nullopt;
}

template <class Table, class E>
std::string_view rawOf(const Table& table, E value) {
    for (const auto& [candidate, text] : table) {
        if (candidate == value) return text;
    }
    return {};
}

}  // namespace

std::optional<Entity::EntryType> Entity::entryType(const std::optional<std::string>& raw) {
    return caseOf(kTypes, raw);
}

std::optional<Entity::EntryReaction> Entity::entryReaction(const std::optional<std::string>& raw) {
    return caseOf(kReactions, raw);
}

std::string_view Entity::rawValue(EntryType type) {
    return rawOf(kTypes, type);
}

std::string_view Entity::rawValue(EntryReaction reaction) {
    return rawOf(kReactions, reaction);
}

const platform::db::ObjectSchema& Entity::schema() {
    static const auto schema = platform::db::ObjectSchema::embedded<Entity>(
        "SavedDiaryContentEntryEntity", {{"id", &Entity::id},
                                         {"rawType", &Entity::rawType},
                                         {"rawReaction", &Entity::rawReaction},
                                         {"text", &Entity::text},
                                         {"imageUrlString", &Entity::imageUrlString}});
    return schema;
}

const JSONKeyPathTable& Entity::JSONKeyPathsByPropertyKey() const {
    using namespace mapping;
    static const JSONKeyPathTable table = {
        key("id", "id", &Entity::id),
        key("rawType", "type", &Entity::rawType),
        key("rawReaction", "reaction", &Entity::rawReaction),
        key("text", "text", &Entity::text),
        key("imageUrlString", "image_url", &Entity::imageUrlString),
    };
    return table;
}

}  // namespace mirevan

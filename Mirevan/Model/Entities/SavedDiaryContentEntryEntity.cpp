#include <Mirevan/Model/Entities/SavedDiaryContentEntryEntity.h>

#include <Mirevan/Model/Entities/JSONKeyMappings.h>

#include <array>
#include <utility>

namespace mirevan {

using DiaryEntry = SavedDiaryContentEntryEntity;

namespace {

constexpr std::array<std::pair<DiaryEntry::EntryType, std::string_view>, 3> kTypes{{
    {DiaryEntry::EntryType::text, "text"},
    {DiaryEntry::EntryType::textAndImage, "text_with_image"},
    {DiaryEntry::EntryType::summary, "summary"},
}};

// The reactions are sent and stored capitalised.
constexpr std::array<std::pair<DiaryEntry::EntryReaction, std::string_view>, 2> kReactions{{
    {DiaryEntry::EntryReaction::upvote, "Upvote"},
    {DiaryEntry::EntryReaction::downvote, "Downvote"},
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

std::optional<DiaryEntry::EntryType> DiaryEntry::entryType(const std::optional<std::string>& raw) {
    return caseOf(kTypes, raw);
}

std::optional<DiaryEntry::EntryReaction> DiaryEntry::entryReaction(const std::optional<std::string>& raw) {
    return caseOf(kReactions, raw);
}

std::string_view DiaryEntry::rawValue(EntryType type) {
    return rawOf(kTypes, type);
}

std::string_view DiaryEntry::rawValue(EntryReaction reaction) {
    return rawOf(kReactions, reaction);
}

const platform::db::ObjectSchema& DiaryEntry::schema() {
    static const auto schema = platform::db::ObjectSchema::embedded<DiaryEntry>(
        "SavedDiaryContentEntryEntity", {{"id", &DiaryEntry::id},
                                         {"rawType", &DiaryEntry::rawType},
                                         {"rawReaction", &DiaryEntry::rawReaction},
                                         {"text", &DiaryEntry::text},
                                         {"imageUrlString", &DiaryEntry::imageUrlString}});
    return schema;
}

const JSONKeyPathTable& DiaryEntry::JSONKeyPathsByPropertyKey() const {
    using namespace mapping;
    static const JSONKeyPathTable table = {
        key("id", "id", &DiaryEntry::id),
        key("rawType", "type", &DiaryEntry::rawType),
        key("rawReaction", "reaction", &DiaryEntry::rawReaction),
        key("text", "text", &DiaryEntry::text),
        key("imageUrlString", "image_url", &DiaryEntry::imageUrlString),
    };
    return table;
}

}  // namespace mirevan

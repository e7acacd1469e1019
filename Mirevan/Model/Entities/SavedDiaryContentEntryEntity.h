#pragma once

#include <Mirevan/Model/Entities/QZBaseEntity.h>

#include <ObjectStore/ObjectSchema.h>

#include <optional>
#include <string>
#include <string_view>

namespace mirevan {

// One entry of a saved diary item; it exists only inside its diary's list. Within a diary an entry
// is identified by `id` and `rawType` together.
class SavedDiaryContentEntryEntity : public platform::db::Model<SavedDiaryContentEntryEntity, QZBaseEntity> {
public:
    enum class EntryType { text, textAndImage, summary };
    enum class EntryReaction { upvote, downvote };

    std::optional<std::string> id;
    std::optional<std::string> rawType;
    std::optional<std::string> rawReaction;  // none: no reaction
    std::optional<std::string> text;
    std::optional<std::string> imageUrlString;

    // The case whose raw value is exactly the text; none for any other text or none.
    static std::optional<EntryType> entryType(const std::optional<std::string>& raw);
    static std::optional<EntryReaction> entryReaction(const std::optional<std::string>& raw);
    static std::string_view rawValue(EntryType type);
    static std::string_view rawValue(EntryReaction reaction);

    std::optional<EntryType> type() const { return entryType(rawType); }
    std::optional<EntryReaction> reaction() const { return entryReaction(rawReaction); }

    static const platform::db::ObjectSchema& schema();
    const JSONKeyPathTable& JSONKeyPathsByPropertyKey() const override;
};

}  // namespace mirevan

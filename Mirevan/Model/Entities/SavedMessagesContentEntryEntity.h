#pragma once

#include <Mirevan/Model/Entities/QZBaseEntity.h>

#include <Core/Date.h>
#include <ObjectStore/ObjectSchema.h>

#include <optional>
#include <string>

namespace mirevan {

// One saved message of a song, story, session or activity; it exists only inside its content's list.
class SavedMessagesContentEntryEntity
    : public platform::db::Model<SavedMessagesContentEntryEntity, QZBaseEntity> {
public:
    std::optional<std::string> rawType;  // "robot": a line of the bot; "user": a line of the user
    std::optional<std::string> text;
    std::optional<platform::Date> timestamp;

    static const platform::db::ObjectSchema& schema();
    const JSONKeyPathTable& JSONKeyPathsByPropertyKey() const override;
};

}  // namespace mirevan

#pragma once

#include <Mirevan/Model/Entities/QZBaseEntity.h>

#include <ObjectStore/DatabaseList.h>
#include <ObjectStore/Link.h>
#include <ObjectStore/ObjectSchema.h>

#include <cstdint>
#include <optional>
#include <string>

namespace mirevan {

// A free-text fact of the memory, about the user (subject 0) or the bot (1).
class MemoryUnstructuredFactEntity : public platform::db::Model<MemoryUnstructuredFactEntity, QZBaseEntity> {
public:
    std::string id;
    std::int64_t subject = -1;
    std::optional<std::string> text;
    std::optional<platform::Date> creationDate;
    bool isRead = true;
    bool isUserEdited = false;

    static const platform::db::ObjectSchema& schema();
};

}  // namespace mirevan

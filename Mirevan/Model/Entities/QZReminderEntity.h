#pragma once

#include <Mirevan/Model/Entities/QZBaseEntity.h>

#include <ObjectStore/DatabaseList.h>
#include <ObjectStore/Link.h>
#include <ObjectStore/ObjectSchema.h>

#include <cstdint>
#include <optional>
#include <string>

namespace mirevan {

// The daily reminder window.
class QZReminderEntity : public platform::db::Model<QZReminderEntity, QZBaseEntity> {
public:
    std::string id;
    std::string startTime;
    std::string endTime;
    std::string type;

    static const platform::db::ObjectSchema& schema();
    const JSONKeyPathTable& JSONKeyPathsByPropertyKey() const override;

    bool operator==(const QZReminderEntity& other) const {
        return id == other.id && startTime == other.startTime && endTime == other.endTime &&
               type == other.type;
    }
};

}  // namespace mirevan

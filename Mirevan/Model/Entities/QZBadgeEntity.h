#pragma once

#include <Mirevan/Model/Entities/QZBaseEntity.h>

#include <ObjectStore/ObjectSchema.h>

#include <optional>
#include <string>

namespace mirevan {

// A badge (achievement) of the bot's stats.
class QZBadgeEntity : public platform::db::Model<QZBadgeEntity, QZBaseEntity> {
public:
    std::string id;
    std::optional<std::string> title;
    std::optional<std::string> imageURL;

    static const platform::db::ObjectSchema& schema();
    const JSONKeyPathTable& JSONKeyPathsByPropertyKey() const override;
};

}  // namespace mirevan

#pragma once

#include <Mirevan/Model/Entities/QZBaseEntity.h>

#include <ObjectStore/DatabaseList.h>
#include <ObjectStore/Link.h>
#include <ObjectStore/ObjectSchema.h>

#include <cstdint>
#include <optional>
#include <string>

namespace mirevan {

// A category of tracks of the journey library.
class TrackCategoryEntity : public platform::db::Model<TrackCategoryEntity, QZBaseEntity> {
public:
    std::string id;
    std::optional<std::string> title;

    static const platform::db::ObjectSchema& schema();
    const JSONKeyPathTable& JSONKeyPathsByPropertyKey() const override;
};

}  // namespace mirevan

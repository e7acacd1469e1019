#pragma once

#include <Mirevan/Model/Entities/QZBaseEntity.h>
#include <Mirevan/Model/Entities/QZStringEntity.h>

#include <ObjectStore/DatabaseList.h>
#include <ObjectStore/Link.h>
#include <ObjectStore/ObjectSchema.h>

#include <cstdint>
#include <optional>
#include <string>

namespace mirevan {

// One track of the journey library.
class TrackEntity : public platform::db::Model<TrackEntity, QZBaseEntity> {
public:
    std::string id;
    std::int64_t order = 0;
    std::optional<std::string> title;
    std::optional<std::string> trackDescription;
    std::optional<std::string> smallBackgroundUrl;
    std::optional<std::string> backgroundUrl;
    std::int64_t totalMissionsCount = 0;
    platform::db::DatabaseList<QZStringEntity> categoriesIds;
    platform::Date lastMissionsUpdate = platform::Date::distantPast();

    static const platform::db::ObjectSchema& schema();
    const JSONKeyPathTable& JSONKeyPathsByPropertyKey() const override;
};

}  // namespace mirevan

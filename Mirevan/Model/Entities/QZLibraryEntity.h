#pragma once

#include <Mirevan/Model/Entities/QZBaseEntity.h>
#include <Mirevan/Model/Entities/TrackCategoryEntity.h>
#include <Mirevan/Model/Entities/TrackEntity.h>

#include <ObjectStore/DatabaseList.h>
#include <ObjectStore/Link.h>
#include <ObjectStore/ObjectSchema.h>

#include <cstdint>
#include <optional>
#include <string>

namespace mirevan {

// The journey library: its categories and tracks. Its key is never mapped, so at most one is stored.
class QZLibraryEntity : public platform::db::Model<QZLibraryEntity, QZBaseEntity> {
public:
    std::int64_t id_ = 0;
    platform::Date lastUpdated = platform::Date::distantPast();
    platform::db::DatabaseList<TrackCategoryEntity> categories;
    platform::db::DatabaseList<TrackEntity> tracks;

    static const platform::db::ObjectSchema& schema();
    const JSONKeyPathTable& JSONKeyPathsByPropertyKey() const override;
};

}  // namespace mirevan

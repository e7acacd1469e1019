#pragma once

#include <Mirevan/Model/Entities/QZBaseEntity.h>
#include <Mirevan/Model/Entities/QZMissionEntity.h>

#include <ObjectStore/DatabaseList.h>
#include <ObjectStore/Link.h>
#include <ObjectStore/ObjectSchema.h>

#include <cstdint>
#include <optional>
#include <string>

namespace mirevan {

// The mission the library puts forward. Its key is never mapped, so at most one is stored.
class QZSpotlightEntity : public platform::db::Model<QZSpotlightEntity, QZBaseEntity> {
public:
    platform::db::Link<QZMissionEntity> currentMission;
    std::optional<std::string> type;
    platform::Date lastUpdated = platform::Date::distantPast();
    std::string id = "1";

    static const platform::db::ObjectSchema& schema();
    const JSONKeyPathTable& JSONKeyPathsByPropertyKey() const override;
};

}  // namespace mirevan

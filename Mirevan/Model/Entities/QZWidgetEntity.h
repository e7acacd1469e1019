#pragma once

#include <Mirevan/Model/Entities/BriefMissionEntity.h>
#include <Mirevan/Model/Entities/QZBaseEntity.h>
#include <Mirevan/Model/Entities/QZSelectItemEntity.h>
#include <ObjectStore/DatabaseList.h>
#include <ObjectStore/Link.h>
#include <ObjectStore/ObjectSchema.h>

#include <cstdint>
#include <optional>
#include <string>

namespace mirevan {

class QZWidgetEntity : public platform::db::Model<QZWidgetEntity, QZBaseEntity> {
public:
    std::string id;
    std::int64_t type = 0;
    std::optional<std::string> title;
    platform::db::DatabaseList<QZSelectItemEntity> items;
    bool shuffle = false;
    std::int64_t maximumPartySize = 0;
    bool multipleSelection = false;
    std::int64_t minItemSelected = 0;
    std::int64_t maxItemSelected = 0;
    bool skipEnabled = false;
    std::optional<std::string> skipButtonName;
    platform::db::Link<BriefMissionEntity> briefMission;

    static const platform::db::ObjectSchema& schema();
    const JSONKeyPathTable& JSONKeyPathsByPropertyKey() const override;
};

}  // namespace mirevan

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

// One mission of a track.
class QZMissionEntity : public platform::db::Model<QZMissionEntity, QZBaseEntity> {
public:
    platform::db::DatabaseList<QZStringEntity> awardedPersonalities;
    platform::db::DatabaseList<QZStringEntity> awardedSkills;
    std::string duration;
    std::string descriptionText;
    bool givesPersonality = false;
    bool givesSkill = false;
    std::optional<std::string> iconUrl;
    std::string id;
    std::optional<std::string> progress;
    std::string title;
    std::optional<std::string> trackId;
    std::string type;

    static const platform::db::ObjectSchema& schema();
    const JSONKeyPathTable& JSONKeyPathsByPropertyKey() const override;
};

}  // namespace mirevan

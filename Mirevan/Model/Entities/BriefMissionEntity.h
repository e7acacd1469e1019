#pragma once

#include <Mirevan/Model/Entities/QZBaseEntity.h>

#include <ObjectStore/DatabaseList.h>
#include <ObjectStore/Link.h>
#include <ObjectStore/ObjectSchema.h>

#include <cstdint>
#include <optional>
#include <string>

namespace mirevan {

// The short form of a mission that a chat widget carries.
class BriefMissionEntity : public platform::db::Model<BriefMissionEntity, QZBaseEntity> {
public:
    std::string duration;
    std::string descriptionText;
    bool givesPersonality = false;
    bool givesSkill = false;
    std::optional<std::string> iconUrl;
    std::string id_;
    std::optional<std::string> progress;
    std::string title;
    std::optional<std::string> trackId;

    static const platform::db::ObjectSchema& schema();
    const JSONKeyPathTable& JSONKeyPathsByPropertyKey() const override;

    // The mission id; empty when none was given.
    const std::string& id() const { return id_; }
};

}  // namespace mirevan

#pragma once

#include <Mirevan/Model/Entities/AvatarEntity.h>
#include <Mirevan/Model/Entities/QZBaseEntity.h>
#include <Mirevan/Model/Entities/QZBotMoodEntity.h>
#include <Mirevan/Model/Entities/QZBotStatsEntity.h>
#include <Mirevan/Model/Entities/RoomItemVariationEntity.h>
#include <ObjectStore/DatabaseList.h>
#include <ObjectStore/Link.h>
#include <ObjectStore/ObjectSchema.h>

#include <cstdint>
#include <optional>
#include <string>

namespace mirevan {

class QZBotEntity : public platform::db::Model<QZBotEntity, QZBaseEntity> {
public:
    std::string id;
    std::optional<std::string> name;
    std::optional<std::string> avatarURL;
    std::int64_t gender = 0;
    platform::Date lastUpdated;
    std::optional<std::string> contentVersion;
    platform::db::Link<QZBotMoodEntity> mood;
    platform::db::Link<QZBotStatsEntity> stats;
    std::optional<std::string> dialogVersionId;
    std::optional<std::string> dialogVersionName;
    bool dialogVersionSetupAvailable = false;
    std::optional<std::string> voiceId;
    std::int64_t arSessionsCount = 0;
    std::optional<std::string> exhaustion;
    platform::db::Link<SelectedAvatarEntity> avatar;
    platform::db::DatabaseList<RoomItemVariationEntity> roomItems;
    bool tavelPromoAvailable = false;

    static const platform::db::ObjectSchema& schema();
    const JSONKeyPathTable& JSONKeyPathsByPropertyKey() const override;

    // The first stored bot (the personal bot) of the calling thread's default database, or none.
    static std::shared_ptr<QZBotEntity> myPersonalBot();
};

}  // namespace mirevan

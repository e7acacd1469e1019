#pragma once

#include <Mirevan/Model/Entities/QZBaseEntity.h>
#include <Mirevan/Model/Entities/QZStringEntity.h>
#include <Mirevan/Model/Entities/UnityItemEntity.h>

#include <ObjectStore/DatabaseList.h>
#include <ObjectStore/Link.h>
#include <ObjectStore/ObjectSchema.h>

#include <cstdint>
#include <optional>
#include <string>

namespace mirevan {

// The environment of the prompt running in a chat: the 3D scene mode, the avatar items per gender and the
// music.
class ChatPromptEnvironmentEnitity : public platform::db::Model<ChatPromptEnvironmentEnitity, QZBaseEntity> {
public:
    std::optional<std::string> unityMode;
    std::optional<std::string> unityRoleplayId;
    platform::db::DatabaseList<UnityItemEntity> unityMaleAvatarItems;
    platform::db::DatabaseList<UnityItemEntity> unityFemaleAvatarItems;
    platform::db::DatabaseList<UnityItemEntity> unityOtherAvatarItems;
    platform::db::DatabaseList<QZStringEntity> unityAvatarStripExcludeCategories;
    std::optional<std::string> musicURL;

    static const platform::db::ObjectSchema& schema();
};

}  // namespace mirevan

#include <Mirevan/Model/Entities/ChatPromptEnvironmentEnitity.h>

#include <Mirevan/Model/Entities/JSONKeyMappings.h>

namespace mirevan {

const platform::db::ObjectSchema& ChatPromptEnvironmentEnitity::schema() {
    static const auto schema = platform::db::ObjectSchema::of<ChatPromptEnvironmentEnitity>(
        "ChatPromptEnvironmentEnitity",
        {{"unityMode", &ChatPromptEnvironmentEnitity::unityMode},
         {"unityRoleplayId", &ChatPromptEnvironmentEnitity::unityRoleplayId},
         {"unityMaleAvatarItems", &ChatPromptEnvironmentEnitity::unityMaleAvatarItems},
         {"unityFemaleAvatarItems", &ChatPromptEnvironmentEnitity::unityFemaleAvatarItems},
         {"unityOtherAvatarItems", &ChatPromptEnvironmentEnitity::unityOtherAvatarItems},
         {"unityAvatarStripExcludeCategories",
          &ChatPromptEnvironmentEnitity::unityAvatarStripExcludeCategories},
         {"musicURL", &ChatPromptEnvironmentEnitity::musicURL}});
    return schema;
}

}  // namespace mirevan

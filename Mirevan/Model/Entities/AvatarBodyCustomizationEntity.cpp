#include <Mirevan/Model/Entities/AvatarBodyCustomizationEntity.h>

#include <Mirevan/Model/Entities/JSONKeyMappings.h>

namespace mirevan {

const platform::db::ObjectSchema& AvatarBodyCustomizationEntity::schema() {
    static const auto schema = platform::db::ObjectSchema::of<AvatarBodyCustomizationEntity>(
        "AvatarBodyCustomizationEntity",
        {{"rawId", &AvatarBodyCustomizationEntity::rawId}, {"value", &AvatarBodyCustomizationEntity::value}});
    return schema;
}

}  // namespace mirevan

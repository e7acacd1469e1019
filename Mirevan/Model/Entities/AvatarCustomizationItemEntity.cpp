#include <Mirevan/Model/Entities/AvatarCustomizationItemEntity.h>

#include <Mirevan/Model/Entities/JSONKeyMappings.h>

namespace mirevan {

const platform::db::ObjectSchema& AvatarCustomizationItemEntity::schema() {
    static const auto schema = platform::db::ObjectSchema::of<AvatarCustomizationItemEntity>(
        "AvatarCustomizationItemEntity",
        {{"rawId", &AvatarCustomizationItemEntity::rawId},
         {"rawUnityId", &AvatarCustomizationItemEntity::rawUnityId},
         {"rawStoreProductId", &AvatarCustomizationItemEntity::rawStoreProductId},
         {"bundles", &AvatarCustomizationItemEntity::bundles},
         {"meta", &AvatarCustomizationItemEntity::meta}});
    return schema;
}

const JSONKeyPathTable& AvatarCustomizationItemEntity::JSONKeyPathsByPropertyKey() const {
    using namespace mapping;
    static const JSONKeyPathTable table = {
        key("rawId", "id", &AvatarCustomizationItemEntity::rawId),
        key("rawUnityId", "unity_id", &AvatarCustomizationItemEntity::rawUnityId),
        key("rawStoreProductId", "store_item_id", &AvatarCustomizationItemEntity::rawStoreProductId),
        key("bundles", "ios_bundles", &AvatarCustomizationItemEntity::bundles),
        jsonText("meta", "unity_meta", &AvatarCustomizationItemEntity::meta),
    };
    return table;
}

}  // namespace mirevan
